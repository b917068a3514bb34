#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn::Platform
{

// A file, emitter or emitter part of the particle library; 0 is no handle.
using ParticleHandle = uint32_t;

// Results of the calls that answer success or failure.
constexpr int kParticleSuccess = -1;
constexpr int kParticleError = -2;

// One frame of a particle type as the library hands it out.
struct ParticleTexture
{
    int storedLength = 0;              // bytes of a picture stored inside the particle file
    const char* storedBytes = nullptr; // those bytes; null when the picture is a file of its own
    const char* fileName = nullptr;    // picture file name with a four-character extension
    float left = 0, top = 0, right = 0, bottom = 0; // the frame in its atlas, fractions 0..1
    int frameWidth = 0, frameHeight = 0;            // atlas pixels
    int atlasWidth = 0, atlasHeight = 0;
};

// One live particle of the locked particle type.
struct ParticleRecord
{
    float x = 0, y = 0; // centre, screen pixels
    float scale = 1;    // of the frame size
    float angle = 0;    // degrees, clockwise
    uint32_t color = 0; // 0xAARRGGBB
    int frame = 0;      // index of the frame within its type
};

// An entry of a particle file's folder.
struct ParticleFindRecord
{
    int emitter = 0; // non-zero: an emitter; zero: a folder
};

// Four screen corners of a particle: top-left, top-right, bottom-right, bottom-left.
struct ParticleCorners
{
    float x[4] = {0, 0, 0, 0};
    float y[4] = {0, 0, 0, 0};
};

// The particle library's calls (what the game's particle wrapper uses of it). An emitter
// has parts: part 0 is the emitter itself, the others its sub-emitters; every part has
// particle types, and the type calls act on the type locked last. Times are milliseconds.
// Main thread only.
class ParticleLibrary
{
public:
    virtual ~ParticleLibrary() = default;

    // Particle files and their folders.
    virtual int Magic_OpenFile(const char* path, ParticleHandle* file) = 0;
    virtual void Magic_SetCurrentFolder(ParticleHandle file, const char* folder) = 0;
    // The first or next entry's name of the current folder, null after the last.
    virtual const char* Magic_FindFirst(ParticleHandle file, ParticleFindRecord* record,
                                        int flags) = 0;
    virtual const char* Magic_FindNext(ParticleHandle file, ParticleFindRecord* record) = 0;
    virtual int Magic_LoadEmitter(ParticleHandle file, const char* name,
                                  ParticleHandle* emitter) = 0;
    virtual void Magic_CloseAllFiles() = 0;

    // Modes.
    virtual void Magic_SetInterpolationMode(ParticleHandle emitter, bool on) = 0;
    virtual bool Magic_IsInterpolationMode(ParticleHandle emitter) = 0;
    virtual void Magic_SetLoopMode(ParticleHandle emitter, int mode) = 0;
    virtual void Magic_SetEmitterPositionMode(ParticleHandle emitter, bool on) = 0;
    virtual bool Magic_GetEmitterPositionMode(ParticleHandle emitter) = 0;
    virtual void Magic_SetEmitterDirectionMode(ParticleHandle emitter, bool on) = 0;

    // Atlases, parts and particle types.
    virtual void Magic_CreateAtlases(int width, int height, int step, float scale) = 0;
    virtual int Magic_GetEmitterCount(ParticleHandle emitter) = 0;
    virtual ParticleHandle Magic_GetEmitter(ParticleHandle emitter, int index) = 0;
    virtual int Magic_GetParticlesTypeCount(ParticleHandle part) = 0;
    virtual void Magic_LockParticlesType(ParticleHandle part, int type) = 0;
    virtual void Magic_UnlockParticlesType() = 0;
    virtual int Magic_GetTextureID() = 0;
    virtual void Magic_SetTextureID(int id) = 0;
    virtual int Magic_GetTextureCount() = 0;
    virtual const ParticleTexture* Magic_GetTexture(int frame) = 0;
    virtual bool Magic_IsIntensive() = 0;
    virtual const ParticleRecord* Magic_GetNextParticle() = 0;
    virtual void Magic_GetParticleRectangle(const ParticleRecord* particle,
                                            const ParticleTexture* texture,
                                            ParticleCorners* corners) = 0;

    // Play.
    virtual bool Magic_InInterval(ParticleHandle part) = 0;
    virtual bool Magic_IsInterval1(ParticleHandle emitter) = 0;
    virtual void Magic_EmitterToInterval1(ParticleHandle emitter, const char* file) = 0;
    virtual void Magic_Restart(ParticleHandle emitter) = 0;
    virtual void Magic_Stop(ParticleHandle emitter) = 0;
    virtual bool Magic_IsInterrupt(ParticleHandle emitter) = 0;
    virtual void Magic_SetInterrupt(ParticleHandle emitter, bool on) = 0;
    virtual double Magic_GetUpdateTime(ParticleHandle emitter) = 0;
    // False once the emitter has finished.
    virtual bool Magic_Update(ParticleHandle emitter, double milliseconds) = 0;
    virtual void Magic_SetEmitterPosition(ParticleHandle emitter, float x, float y) = 0;

    // Our own, for the caller's bound on the particles of its emitters together.
    // Particles alive in the emitter, its parts' included.
    virtual size_t GetLiveParticleCount(ParticleHandle emitter) = 0;
    // The emitter makes no new particle while `most` of its own are alive; until set, only the
    // bounds of its file hold.
    virtual void SetParticleRoom(ParticleHandle emitter, size_t most) = 0;

    // Emitters.
    virtual const char* Magic_GetEmitterName(ParticleHandle emitter) = 0;
    virtual int Magic_DuplicateEmitter(ParticleHandle source, ParticleHandle* copy) = 0;
    virtual void Magic_UnloadEmitter(ParticleHandle emitter) = 0;
};

} // namespace Vorn::Platform
