#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// Streamed songs by integer id. This base is also the silent implementation used
// when sound is off: every operation does nothing. Volumes and fade speeds are
// 1.0 for full volume; offsets are in the stream's own position units.
class MusicInterface
{
public:
    MusicInterface() = default;
    virtual ~MusicInterface() = default;

    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    virtual bool LoadMusic(int id, const std::string& fileName);
    virtual bool HasMusic(int id);
    virtual void PlayMusic(int id, int offset, bool noLoop);
    virtual void StopMusic(int id);
    virtual void PauseMusic(int id);
    virtual void ResumeMusic(int id);
    virtual void StopAllMusic();
    virtual void UnloadMusic(int id);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void FadeIn(int id, int offset, double speed, bool noLoop);
    virtual void FadeOut(int id, bool stopWhenFaded, double speed);
    virtual void FadeOutAll(bool stopWhenFaded, double speed);
    virtual void SetSongVolume(int id, double volume);
    virtual void SetSongMaxVolume(int id, double volume);
    virtual bool IsPlaying(int id);
    virtual void SetVolume(double volume);
    virtual void SetSongOption(int id, uint32_t option, uint32_t value);
    // Advances fades; called once per fixed update.
    virtual void Update();
};

} // namespace Vorn
