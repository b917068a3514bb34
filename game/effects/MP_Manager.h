#pragma once

#include "platform/particles/ParticleLibrary.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class MP_Atlas_WRAP;
class MP_Emitter;
class MP_FrameList;

namespace Vorn
{
class Image;
class ParticleImageHost;
} // namespace Vorn

// The particle library's emitters as the game uses them: loaded from the particle file,
// found by name, copied by boards, advanced and drawn; the frame lists and texture atlases
// of their particle types. Emitters keep their index for life; copies come after every
// loaded emitter.
class MP_Manager
{
public:
    // Particles the board on screen keeps alive at most: its emitters at play (those UpdateAll
    // advances, playing or interrupted) together. Past it they make no new particles until
    // some have gone. A stopped emitter is no longer advanced, and no longer counts; a board
    // that goes stops or frees its emitters, so the next board has the whole bound.
    static constexpr size_t kMaxBoardParticles = 2000;

    MP_Manager(Vorn::Platform::ParticleLibrary& library, Vorn::ParticleImageHost& images);
    virtual ~MP_Manager();
    MP_Manager(const MP_Manager&) = delete;
    MP_Manager& operator=(const MP_Manager&) = delete;

    // Interpolation 0 keeps each emitter's own setting, 1 switches it on, others off. With a
    // folder, the work folder becomes it with a trailing "/".
    void Initialization(int interpolation, int loop, bool positionMode, const char* workFolder);
    // Every emitter of the file (-1), or nothing (-2) when it cannot be opened.
    int LoadEmitters(const char* path);
    void BuildAtlases(const char* folder, int width, int height, int step, float scale);
    void CloseFiles();
    void StopAll();

    // The first emitter whose name equals name with letter case folded; null for none.
    MP_Emitter* FindEmitter(const std::string& name) const;
    // A new copy of source (an emitter of this manager), appended or put in a freed copy's
    // place; answers its index.
    int DuplicateEmitter(MP_Emitter* source);
    // Null outside 0..count-1 and for a freed copy.
    MP_Emitter* GetEmitter(int index) const;
    int GetEmitterCount() const { return static_cast<int>(emitters.size()); }
    // Frees a copy that its owner no longer needs (its index becomes free for the next copy);
    // loaded emitters are only stopped. False when it is not an emitter of this manager.
    bool ReleaseEmitter(MP_Emitter* emitter);
    // Advances every playing or interrupted emitter by the elapsed milliseconds, within the
    // bound.
    void UpdateAll(double elapsed);
    // Particles alive in the emitters at play.
    size_t LiveParticles() const;
    // How many particles the emitter may keep alive beside the other emitters at play.
    size_t RoomFor(const MP_Emitter& emitter) const;

    // For the emitters, frames and atlases.
    Vorn::Platform::ParticleLibrary& Library() const { return library; }
    const std::string& GetWorkFolder() const { return workFolder; }
    MP_FrameList* GetFrameList(int index) const;
    // Appends an empty frame list; answers its index.
    int AddFrameList();
    // The atlas of that index, made (with the record's atlas size) when absent; the frame's
    // picture is copied in.
    MP_Atlas_WRAP* GetAtlas(int index, const Vorn::Platform::ParticleTexture* record);
    // Null for an index without an atlas.
    Vorn::Image* GetAtlasImage(int index) const;

private:
    void LoadFolder(Vorn::Platform::ParticleHandle file, const char* folder);
    void LoadEmitter(Vorn::Platform::ParticleHandle file, const char* name);

    Vorn::Platform::ParticleLibrary& library;
    Vorn::ParticleImageHost& images;
    std::vector<std::unique_ptr<MP_Emitter>> emitters;
    int loadedCount = 0; // emitters loaded from files; copies follow
    std::vector<std::unique_ptr<MP_FrameList>> frameLists;
    std::vector<std::unique_ptr<MP_Atlas_WRAP>> atlases;
    int interpolationMode = 1;
    int loopMode = 1;
    bool positionMode = false;
    std::string atlasFolder;
    std::string workFolder;
};
