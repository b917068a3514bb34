#pragma once

#include "platform/particles/EmitterFile.h"
#include "platform/particles/LiveEmitter.h"
#include "platform/particles/ParticleLibrary.h"

#include <map>
#include <memory>
#include <vector>

namespace Vorn::Platform
{

// Our particle library: emitters read from particle files of our own format
// (EmitterFormat.md), simulated on the processor, deterministic for a given seed. Frames are
// packed into atlases in memory; no picture is stored in the file, so no file is written.
// Cache files handed to Magic_EmitterToInterval1 are not used.
class ParticleEngine : public ParticleLibrary
{
public:
    ParticleEngine();
    ~ParticleEngine() override;

    int Magic_OpenFile(const char* path, ParticleHandle* file) override;
    void Magic_SetCurrentFolder(ParticleHandle file, const char* folder) override;
    const char* Magic_FindFirst(ParticleHandle file, ParticleFindRecord* record,
                                int flags) override;
    const char* Magic_FindNext(ParticleHandle file, ParticleFindRecord* record) override;
    int Magic_LoadEmitter(ParticleHandle file, const char* name, ParticleHandle* emitter) override;
    void Magic_CloseAllFiles() override;

    void Magic_SetInterpolationMode(ParticleHandle emitter, bool on) override;
    bool Magic_IsInterpolationMode(ParticleHandle emitter) override;
    void Magic_SetLoopMode(ParticleHandle emitter, int mode) override;
    void Magic_SetEmitterPositionMode(ParticleHandle emitter, bool on) override;
    bool Magic_GetEmitterPositionMode(ParticleHandle emitter) override;
    void Magic_SetEmitterDirectionMode(ParticleHandle emitter, bool on) override;

    void Magic_CreateAtlases(int width, int height, int step, float scale) override;
    int Magic_GetEmitterCount(ParticleHandle emitter) override;
    ParticleHandle Magic_GetEmitter(ParticleHandle emitter, int index) override;
    int Magic_GetParticlesTypeCount(ParticleHandle part) override;
    void Magic_LockParticlesType(ParticleHandle part, int type) override;
    void Magic_UnlockParticlesType() override;
    int Magic_GetTextureID() override;
    void Magic_SetTextureID(int id) override;
    int Magic_GetTextureCount() override;
    const ParticleTexture* Magic_GetTexture(int frame) override;
    bool Magic_IsIntensive() override;
    const ParticleRecord* Magic_GetNextParticle() override;
    void Magic_GetParticleRectangle(const ParticleRecord* particle, const ParticleTexture* texture,
                                    ParticleCorners* corners) override;

    bool Magic_InInterval(ParticleHandle part) override;
    bool Magic_IsInterval1(ParticleHandle emitter) override;
    void Magic_EmitterToInterval1(ParticleHandle emitter, const char* file) override;
    void Magic_Restart(ParticleHandle emitter) override;
    void Magic_Stop(ParticleHandle emitter) override;
    bool Magic_IsInterrupt(ParticleHandle emitter) override;
    void Magic_SetInterrupt(ParticleHandle emitter, bool on) override;
    double Magic_GetUpdateTime(ParticleHandle emitter) override;
    bool Magic_Update(ParticleHandle emitter, double milliseconds) override;
    void Magic_SetEmitterPosition(ParticleHandle emitter, float x, float y) override;
    size_t GetLiveParticleCount(ParticleHandle emitter) override;
    void SetParticleRoom(ParticleHandle emitter, size_t most) override;

    const char* Magic_GetEmitterName(ParticleHandle emitter) override;
    int Magic_DuplicateEmitter(ParticleHandle source, ParticleHandle* copy) override;
    void Magic_UnloadEmitter(ParticleHandle emitter) override;

    // What the last Magic_OpenFile found wrong in the file.
    const std::vector<std::string>& FileErrors() const { return fileErrors; }
    int AtlasCount() const { return atlasCount; }
    size_t EmitterCount() const { return emitters.size(); }

private:
    struct OpenFile
    {
        std::unique_ptr<EmitterFile> file;
        EmitterFolder* folder = nullptr;
        // Per folder, the entry its next find answers: a search goes on where it was after
        // a visit to a folder inside it.
        std::map<const EmitterFolder*, size_t> next;
    };
    struct PartRef
    {
        LiveEmitter* emitter = nullptr;
        size_t part = 0;
    };

    // The emitter a handle of it or of one of its parts belongs to; null for others.
    LiveEmitter* Find(ParticleHandle handle) const;
    PartRef FindPart(ParticleHandle handle) const;
    ParticleHandle Adopt(std::unique_ptr<LiveEmitter> emitter);
    const char* Entry(OpenFile& open, ParticleFindRecord* record);

    ParticleHandle nextHandle = 1;
    std::map<ParticleHandle, OpenFile> files;
    std::map<ParticleHandle, std::unique_ptr<LiveEmitter>> emitters;
    std::map<ParticleHandle, PartRef> parts; // every part, the emitters' own too
    // Frames of emitters loaded once stay, so their records outlive the emitters.
    std::vector<std::shared_ptr<const EmitterDefinition>> definitions;
    LiveEmitter::Type* locked = nullptr;
    size_t lockedNext = 0;
    int atlasCount = 0;
    std::vector<std::string> fileErrors;
};

} // namespace Vorn::Platform
