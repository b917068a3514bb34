/*
 * Takes the place of the particle engine beneath the effect wrappers, so that a test can compare
 * the order of their calls and set the answers they get. Loading and duplicating draw handles from
 * one rising counter, which lets tests predict them. The texture and particle calls that take no
 * handle work on the part chosen by the last lock, so they need Magic_LockParticlesType first.
 */
#pragma once

#include "platform/particles/ParticleLibrary.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn
{

// A particle library that writes down the calls that change an emitter ("Restart 3") and
// answers queries from fields a test sets. A file holds the entries of `entries` at its root;
// each emitter has one part (itself) with one particle type of `frames` frames.
class RecordingParticleLibrary : public Platform::ParticleLibrary
{
public:
    using Handle = Platform::ParticleHandle;

    // The defaults describe an emitter that keeps running: inside its interval, not interrupted
    // and answering true to updates. Duplication copies the whole struct, so a flag set on the
    // source beforehand reaches the copy and one set later does not.
    struct Emitter
    {
        std::string name;
        bool interval1 = false;
        bool inInterval = true;
        bool interrupted = false;
        bool interpolation = true;
        bool positionMode = false;
        bool updateAnswer = true; // what Magic_Update answers
        bool intensive = false;
        int textureId = 0;
        std::vector<Platform::ParticleRecord> particles;
    };

    std::vector<std::string> calls;
    std::vector<std::string> entries; // emitter names at the file's root
    // Read with operator[], so asking about an unknown handle makes a default entry instead of
    // failing.
    std::map<Handle, Emitter> emitters;
    std::map<Handle, size_t> rooms; // the last room given to each emitter (not a recorded call)
    int frames = 1;
    // This one texture answers for every frame index.
    Platform::ParticleTexture texture;

    // The calls recorded since the last look.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> taken;
        // Swapping with an empty list hands the record over and leaves calls empty in one step.
        taken.swap(calls);
        return taken;
    }

    // Opening gives the same file handle each time, and the calls that take a file handle ignore
    // it, so one set of entries serves whatever path is opened.
    int Magic_OpenFile(const char*, Handle* file) override
    {
        *file = 100;
        return Platform::kParticleSuccess;
    }
    void Magic_SetCurrentFolder(Handle, const char* folder) override
    {
        Record(std::string("SetCurrentFolder ") + folder);
    }
    const char* Magic_FindFirst(Handle, Platform::ParticleFindRecord* record, int) override
    {
        // A new search starts from the first entry again. The position is shared, so two searches
        // cannot run side by side.
        nextEntry = 0;
        return Entry(record);
    }
    const char* Magic_FindNext(Handle, Platform::ParticleFindRecord* record) override
    {
        return Entry(record);
    }
    // The name is not checked against entries; any name gets an emitter. The first load gives
    // handle 1 and the second handle 2.
    int Magic_LoadEmitter(Handle, const char* name, Handle* emitter) override
    {
        *emitter = nextHandle++;
        emitters[*emitter].name = name;
        return Platform::kParticleSuccess;
    }
    void Magic_CloseAllFiles() override { Record("CloseAllFiles"); }

    void Magic_SetInterpolationMode(Handle emitter, bool on) override
    {
        emitters[emitter].interpolation = on;
    }
    bool Magic_IsInterpolationMode(Handle emitter) override
    {
        return emitters[emitter].interpolation;
    }
    void Magic_SetLoopMode(Handle, int) override {}
    void Magic_SetEmitterPositionMode(Handle emitter, bool on) override
    {
        emitters[emitter].positionMode = on;
        Record("SetEmitterPositionMode", emitter, on ? " 1" : " 0");
    }
    bool Magic_GetEmitterPositionMode(Handle emitter) override
    {
        return emitters[emitter].positionMode;
    }
    void Magic_SetEmitterDirectionMode(Handle, bool) override {}

    void Magic_CreateAtlases(int, int, int, float) override { Record("CreateAtlases"); }
    int Magic_GetEmitterCount(Handle) override { return 1; }
    Handle Magic_GetEmitter(Handle emitter, int) override { return emitter; }
    int Magic_GetParticlesTypeCount(Handle) override { return 1; }
    // Chooses the part for the calls below that take no handle and starts the walk through its
    // particles again.
    void Magic_LockParticlesType(Handle part, int) override
    {
        locked = part;
        nextParticle = 0;
    }
    void Magic_UnlockParticlesType() override { locked = 0; }
    int Magic_GetTextureID() override { return emitters[locked].textureId; }
    // Written into the emitter's own entry, so a test can read the new id from emitters after
    // unlocking.
    void Magic_SetTextureID(int id) override { emitters[locked].textureId = id; }
    int Magic_GetTextureCount() override { return frames; }
    const Platform::ParticleTexture* Magic_GetTexture(int) override { return &texture; }
    bool Magic_IsIntensive() override { return emitters[locked].intensive; }
    const Platform::ParticleRecord* Magic_GetNextParticle() override
    {
        std::vector<Platform::ParticleRecord>& particles = emitters[locked].particles;
        // Null ends the walk. The pointer leads into the test's own list, so changing that list
        // during a walk would invalidate it.
        return nextParticle < particles.size() ? &particles[nextParticle++] : nullptr;
    }
    void Magic_GetParticleRectangle(const Platform::ParticleRecord* particle,
                                    const Platform::ParticleTexture*,
                                    Platform::ParticleCorners* corners) override
    {
        // The corners run top-left, top-right, bottom-right, bottom-left around a fixed square,
        // whatever the particle's other fields say. A particle at (10, 20) gives (9, 19), (11,
        // 19), (11, 21) and (9, 21).
        const float xs[4] = {-1, 1, 1, -1}, ys[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i)
        {
            corners->x[i] = particle->x + xs[i];
            corners->y[i] = particle->y + ys[i];
        }
    }

    bool Magic_InInterval(Handle part) override { return emitters[part].inInterval; }
    bool Magic_IsInterval1(Handle emitter) override { return emitters[emitter].interval1; }
    void Magic_EmitterToInterval1(Handle emitter, const char* file) override
    {
        // A null name is written as a word, since a string cannot be built from a null pointer.
        Record("EmitterToInterval1", emitter, std::string(" ") + (file ? file : "null"));
    }
    void Magic_Restart(Handle emitter) override { Record("Restart", emitter); }
    void Magic_Stop(Handle emitter) override { Record("Stop", emitter); }
    bool Magic_IsInterrupt(Handle emitter) override { return emitters[emitter].interrupted; }
    void Magic_SetInterrupt(Handle emitter, bool on) override
    {
        emitters[emitter].interrupted = on;
        Record("SetInterrupt", emitter, on ? " 1" : " 0");
    }
    double Magic_GetUpdateTime(Handle) override { return 33; }
    bool Magic_Update(Handle emitter, double milliseconds) override
    {
        // The fraction is cut off, so 16.7 would be recorded as 16.
        Record("Update", emitter, " " + std::to_string(static_cast<int>(milliseconds)));
        return emitters[emitter].updateAnswer;
    }
    void Magic_SetEmitterPosition(Handle emitter, float x, float y) override
    {
        Record("SetEmitterPosition", emitter,
               " " + std::to_string(static_cast<int>(x)) + " " +
                   std::to_string(static_cast<int>(y)));
    }
    size_t GetLiveParticleCount(Handle emitter) override
    {
        // Counts the list a test filled in; updates here neither add nor remove particles.
        return emitters[emitter].particles.size();
    }
    void SetParticleRoom(Handle emitter, size_t most) override { rooms[emitter] = most; }

    const char* Magic_GetEmitterName(Handle emitter) override
    {
        return emitters[emitter].name.c_str();
    }
    int Magic_DuplicateEmitter(Handle source, Handle* copy) override
    {
        *copy = nextHandle++;
        // Adding to a std::map leaves references to its other entries valid, so making the copy's
        // entry does not disturb the source's.
        emitters[*copy] = emitters[source];
        Record("DuplicateEmitter", source, " " + std::to_string(*copy));
        return Platform::kParticleSuccess;
    }
    // The entry stays in emitters, and its handle is not given out again.
    void Magic_UnloadEmitter(Handle emitter) override { Record("UnloadEmitter", emitter); }

private:
    void Record(const std::string& call) { calls.push_back(call); }
    // Joins the call's name, a space and the handle; rest has to bring its own leading space, as
    // in "SetInterrupt 3 1".
    void Record(const char* call, Handle emitter, const std::string& rest = "")
    {
        calls.push_back(std::string(call) + " " + std::to_string(emitter) + rest);
    }
    const char* Entry(Platform::ParticleFindRecord* record)
    {
        // Null ends the search and leaves the record untouched.
        if (nextEntry >= entries.size())
            return nullptr;
        record->emitter = 1;
        return entries[nextEntry++].c_str();
    }

    // Counting from 1 keeps 0 free to mean that no part is locked.
    Handle nextHandle = 1;
    Handle locked = 0;
    size_t nextEntry = 0;
    size_t nextParticle = 0;
};

} // namespace Vorn
