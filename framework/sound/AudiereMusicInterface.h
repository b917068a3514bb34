#pragma once

#include "framework/sound/MusicInterface.h"
#include "framework/sound/SongRecord.h"
#include "platform/audio/AudioDevice.h"

#include <map>
#include <memory>

namespace Vorn
{

// Music streamed from files through the audio device, with per-song volumes and
// fades advanced once per update. The volume a stream gets is always the song's
// volume times the master volume. Ids without a song are ignored.
class AudiereMusicInterface final : public MusicInterface
{
public:
    // Opens the default sound device; without one every load fails.
    AudiereMusicInterface();
    // Plays through the given device (null: none).
    explicit AudiereMusicInterface(std::shared_ptr<Platform::AudioDevice> device);
    ~AudiereMusicInterface() override;

    bool LoadMusic(int id, const std::string& fileName) override;
    bool HasMusic(int id) override;
    void PlayMusic(int id, int offset, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void StopAllMusic() override;
    void UnloadMusic(int id) override;
    void UnloadAllMusic() override;
    void PauseAllMusic() override;
    void ResumeAllMusic() override;
    void FadeIn(int id, int offset, double speed, bool noLoop) override;
    void FadeOut(int id, bool stopWhenFaded, double speed) override;
    void FadeOutAll(bool stopWhenFaded, double speed) override;
    void SetSongVolume(int id, double volume) override;
    void SetSongMaxVolume(int id, double volume) override;
    bool IsPlaying(int id) override;
    void SetVolume(double volume) override;
    void Update() override;

    // The song's stream, or null.
    const Platform::AudioStream* GetStream(int id) const;
    float MasterVolume() const { return masterVolume_; }

private:
    SongRecord* Find(int id);
    void SendVolume(SongRecord& song) const;

    std::shared_ptr<Platform::AudioDevice> device_;
    std::map<int, SongRecord> songs_;
    float masterVolume_ = 0.5f;
};

} // namespace Vorn
