/*
 * Gives out numbered handles for opened particle files, live emitters and emitter parts, and turns
 * calls on them into work on the objects behind them. A caller opens a file, walks its folders,
 * loads emitters by name and builds the atlases, then updates the emitters and reads their
 * particles. Reading goes through one lock shared by the whole engine: the texture and particle
 * calls answer for the locked particle type until it is unlocked or another is locked. Loaded
 * emitters do not need their file to stay open.
 */
#include "platform/particles/ParticleEngine.h"

#include "platform/particles/AtlasPacker.h"
#include "platform/system/WarningOutput.h"

#include <cmath>
#include <set>

namespace Vorn::Platform
{

namespace
{

constexpr float kEngineRadiansPerDegree = 3.14159265f / 180.0f;

} // namespace

ParticleEngine::ParticleEngine() = default;
ParticleEngine::~ParticleEngine() = default;

// ---------------------------------------------------------------------------
// Handles

LiveEmitter* ParticleEngine::Find(ParticleHandle handle) const
{
    // The handle of any part leads to its whole emitter, so the calls built on this accept part
    // handles as well.
    return FindPart(handle).emitter;
}

ParticleEngine::PartRef ParticleEngine::FindPart(ParticleHandle handle) const
{
    const auto found = parts.find(handle);
    return found == parts.end() ? PartRef{} : found->second;
}

// Registers the emitter and numbers its parts. The first part shares the emitter's own handle:
// with nextHandle at 7 and three parts, they get 7, 8 and 9, and 7 is returned. For a duplicate
// this replaces the part handles that came with the copy.
ParticleHandle ParticleEngine::Adopt(std::unique_ptr<LiveEmitter> emitter)
{
    const ParticleHandle handle = nextHandle++;
    LiveEmitter* live = emitter.get();
    emitters[handle] = std::move(emitter);
    for (size_t index = 0; index < live->Parts().size(); ++index)
    {
        const ParticleHandle part = index == 0 ? handle : nextHandle++;
        live->Parts()[index].handle = part;
        parts[part] = PartRef{live, index};
    }
    return handle;
}

// ---------------------------------------------------------------------------
// Files

int ParticleEngine::Magic_OpenFile(const char* path, ParticleHandle* file)
{
    // The errors kept are those of the latest open only. On failure *file is left unwritten.
    fileErrors.clear();
    auto read = path ? EmitterFile::Load(path, fileErrors) : nullptr;
    if (!read || !file)
        return kParticleError;
    *file = nextHandle++;
    OpenFile& open = files[*file];
    open.file = std::move(read);
    open.folder = &open.file->Root();
    return kParticleSuccess;
}

// Moves one level at a time: an empty name goes to the root, ".." to the parent, and anything else
// must equal the name of a direct subfolder. At the root ".." stays there, and an unknown name
// changes nothing.
void ParticleEngine::Magic_SetCurrentFolder(ParticleHandle file, const char* folder)
{
    const auto found = files.find(file);
    if (found == files.end() || !folder)
        return;
    OpenFile& open = found->second;
    const std::string name = folder;
    if (name.empty())
        open.folder = &open.file->Root();
    else if (name == "..")
        open.folder = open.folder->parent ? open.folder->parent : open.folder;
    else
        for (EmitterFolder::Entry& entry : open.folder->entries)
            if (entry.folder && entry.name == name)
            {
                open.folder = entry.folder.get();
                break;
            }
}

// Each folder has its own read position, starting at 0, so a caller can go into a subfolder during
// a walk and resume the parent afterwards. The returned name belongs to the file and is gone once
// the files are closed.
const char* ParticleEngine::Entry(OpenFile& open, ParticleFindRecord* record)
{
    size_t& next = open.next[open.folder];
    if (next >= open.folder->entries.size())
        return nullptr;
    const EmitterFolder::Entry& entry = open.folder->entries[next++];
    if (record)
        record->emitter = entry.emitter ? 1 : 0;
    return entry.name.c_str();
}

const char* ParticleEngine::Magic_FindFirst(ParticleHandle file, ParticleFindRecord* record, int)
{
    const auto found = files.find(file);
    if (found == files.end())
        return nullptr;
    found->second.next[found->second.folder] = 0;
    return Entry(found->second, record);
}

const char* ParticleEngine::Magic_FindNext(ParticleHandle file, ParticleFindRecord* record)
{
    const auto found = files.find(file);
    return found == files.end() ? nullptr : Entry(found->second, record);
}

int ParticleEngine::Magic_LoadEmitter(ParticleHandle file, const char* name,
                                      ParticleHandle* emitter)
{
    const auto found = files.find(file);
    if (found == files.end() || !name || !emitter)
        return kParticleError;
    for (const EmitterFolder::Entry& entry : found->second.folder->entries)
    {
        if (!entry.emitter || entry.name != name)
            continue;
        // The first emitter of that name decides: if it is invalid the load fails without trying
        // later entries.
        if (!entry.valid)
            return kParticleError;
        // The definition is shared, not copied. This share keeps it alive after the file is closed
        // and the last emitter playing it is unloaded.
        definitions.push_back(entry.emitter);
        *emitter = Adopt(std::make_unique<LiveEmitter>(entry.emitter));
        return kParticleSuccess;
    }
    return kParticleError;
}

void ParticleEngine::Magic_CloseAllFiles()
{
    files.clear();
}

// ---------------------------------------------------------------------------
// Modes

void ParticleEngine::Magic_SetInterpolationMode(ParticleHandle emitter, bool on)
{
    if (LiveEmitter* live = Find(emitter))
        live->interpolation = on;
}

bool ParticleEngine::Magic_IsInterpolationMode(ParticleHandle emitter)
{
    const LiveEmitter* live = Find(emitter);
    return live && live->interpolation;
}

void ParticleEngine::Magic_SetLoopMode(ParticleHandle emitter, int mode)
{
    if (LiveEmitter* live = Find(emitter))
        live->loopMode = mode;
}

void ParticleEngine::Magic_SetEmitterPositionMode(ParticleHandle emitter, bool on)
{
    if (LiveEmitter* live = Find(emitter))
        live->positionMode = on;
}

bool ParticleEngine::Magic_GetEmitterPositionMode(ParticleHandle emitter)
{
    const LiveEmitter* live = Find(emitter);
    return live && live->positionMode;
}

void ParticleEngine::Magic_SetEmitterDirectionMode(ParticleHandle emitter, bool on)
{
    if (LiveEmitter* live = Find(emitter))
        live->directionMode = on;
}

// ---------------------------------------------------------------------------
// Atlases, parts and particle types

void ParticleEngine::Magic_CreateAtlases(int width, int height, int step, float)
{
    AtlasPacker packer(width, height, step);
    std::set<TypeFrames*> seen, placed;
    for (const auto& [handle, emitter] : emitters)
        for (LiveEmitter::Part& part : emitter->Parts())
            for (LiveEmitter::Type& type : part.types)
            {
                TypeFrames& frames = *type.definition->frames;
                // The order of the tests matters: frames that already have an atlas are skipped,
                // and frames shared by several types go to the packer once and count once in the
                // warning.
                if (frames.atlas < 0 && seen.insert(&frames).second && packer.Add(frames))
                    placed.insert(&frames);
            }
    packer.Finish();
    if (placed.size() < seen.size())
        WarningOutput::Write(
            "particles: the frames of " + std::to_string(seen.size() - placed.size()) +
            " particle types do not fit " + std::to_string(EmitterLimits::kMaxAtlases) +
            " atlases of " + std::to_string(width) + " x " + std::to_string(height) +
            "; those particles are not drawn");
    // The packer's numbers are shifted past the atlases of earlier calls: with 2 made before,
    // number 0 becomes 2. The total grows only afterwards, as the shift needs the old value.
    for (TypeFrames* frames : placed)
        frames->atlas += atlasCount;
    atlasCount += packer.AtlasCount();
    // Each type holds its own copy of the atlas number, so all users of newly placed frames are
    // updated. Other types keep their id, which Magic_SetTextureID may have changed.
    for (const auto& [handle, emitter] : emitters)
        for (LiveEmitter::Part& part : emitter->Parts())
            for (LiveEmitter::Type& type : part.types)
                if (placed.count(type.definition->frames.get()))
                    type.textureId = type.definition->frames->atlas;
}

int ParticleEngine::Magic_GetEmitterCount(ParticleHandle emitter)
{
    LiveEmitter* live = Find(emitter);
    return live ? static_cast<int>(live->Parts().size()) : 0;
}

// Index 0 gives back the emitter's own handle; an index out of range gives 0.
ParticleHandle ParticleEngine::Magic_GetEmitter(ParticleHandle emitter, int index)
{
    LiveEmitter* live = Find(emitter);
    if (!live || index < 0 || static_cast<size_t>(index) >= live->Parts().size())
        return 0;
    return live->Parts()[static_cast<size_t>(index)].handle;
}

int ParticleEngine::Magic_GetParticlesTypeCount(ParticleHandle part)
{
    const PartRef ref = FindPart(part);
    return ref.emitter ? static_cast<int>(ref.emitter->Parts()[ref.part].types.size()) : 0;
}

void ParticleEngine::Magic_LockParticlesType(ParticleHandle part, int type)
{
    const PartRef ref = FindPart(part);
    // The old lock goes first, so a bad handle or index leaves nothing locked instead of the
    // previous type.
    locked = nullptr;
    lockedNext = 0;
    if (!ref.emitter)
        return;
    auto& types = ref.emitter->Parts()[ref.part].types;
    if (type >= 0 && static_cast<size_t>(type) < types.size())
        locked = &types[static_cast<size_t>(type)];
}

void ParticleEngine::Magic_UnlockParticlesType()
{
    locked = nullptr;
    lockedNext = 0;
}

int ParticleEngine::Magic_GetTextureID()
{
    return locked ? locked->textureId : -1;
}

// Changes the locked type of this one emitter; the shared frames keep their atlas number, which
// emitters loaded later start from.
void ParticleEngine::Magic_SetTextureID(int id)
{
    if (locked)
        locked->textureId = id;
}

int ParticleEngine::Magic_GetTextureCount()
{
    return locked ? static_cast<int>(locked->definition->frames->records.size()) : 0;
}

const ParticleTexture* ParticleEngine::Magic_GetTexture(int frame)
{
    if (!locked || frame < 0)
        return nullptr;
    const auto& records = locked->definition->frames->records;
    return static_cast<size_t>(frame) < records.size() ? &records[static_cast<size_t>(frame)]
                                                       : nullptr;
}

bool ParticleEngine::Magic_IsIntensive()
{
    return locked && locked->definition->additive;
}

// Walks the locked type from its first particle; locking again starts over. The pointer leads into
// the particle vector, so it must be used before the emitter is next updated, stopped or unloaded.
const ParticleRecord* ParticleEngine::Magic_GetNextParticle()
{
    if (!locked || lockedNext >= locked->particles.size())
        return nullptr;
    return &locked->particles[lockedNext++].record;
}

// Turns the four corners about the particle's position, starting at the one with negative x and y
// offsets. A 64 by 64 frame at scale 0.5 has half sizes of 16, and an angle of 90 degrees takes
// its first corner from (-16, -16) to (16, -16).
void ParticleEngine::Magic_GetParticleRectangle(const ParticleRecord* particle,
                                                const ParticleTexture* texture,
                                                ParticleCorners* corners)
{
    if (!particle || !texture || !corners)
        return;
    const float halfWidth = static_cast<float>(texture->frameWidth) * particle->scale / 2;
    const float halfHeight = static_cast<float>(texture->frameHeight) * particle->scale / 2;
    const float cosine = std::cos(particle->angle * kEngineRadiansPerDegree);
    const float sine = std::sin(particle->angle * kEngineRadiansPerDegree);
    const float offsets[4][2] = {{-halfWidth, -halfHeight},
                                 {halfWidth, -halfHeight},
                                 {halfWidth, halfHeight},
                                 {-halfWidth, halfHeight}};
    for (int i = 0; i < 4; ++i)
    {
        corners->x[i] = particle->x + offsets[i][0] * cosine - offsets[i][1] * sine;
        corners->y[i] = particle->y + offsets[i][0] * sine + offsets[i][1] * cosine;
    }
}

// ---------------------------------------------------------------------------
// Play

bool ParticleEngine::Magic_InInterval(ParticleHandle part)
{
    const PartRef ref = FindPart(part);
    return ref.emitter && ref.emitter->PartInInterval(ref.part);
}

bool ParticleEngine::Magic_IsInterval1(ParticleHandle emitter)
{
    const LiveEmitter* live = Find(emitter);
    return live && live->Definition().hasInterval1;
}

void ParticleEngine::Magic_EmitterToInterval1(ParticleHandle emitter, const char*)
{
    // The same bound as in Magic_Update applies, so running ahead cannot fill the emitter past its
    // room.
    if (LiveEmitter* live = Find(emitter))
        live->ToInterval1(live->room);
}

void ParticleEngine::Magic_Restart(ParticleHandle emitter)
{
    if (LiveEmitter* live = Find(emitter))
        live->Restart();
}

void ParticleEngine::Magic_Stop(ParticleHandle emitter)
{
    if (LiveEmitter* live = Find(emitter))
        live->Stop();
}

bool ParticleEngine::Magic_IsInterrupt(ParticleHandle emitter)
{
    const LiveEmitter* live = Find(emitter);
    return live && live->interrupted;
}

void ParticleEngine::Magic_SetInterrupt(ParticleHandle emitter, bool on)
{
    if (LiveEmitter* live = Find(emitter))
        live->interrupted = on;
}

double ParticleEngine::Magic_GetUpdateTime(ParticleHandle emitter)
{
    const LiveEmitter* live = Find(emitter);
    return live ? live->Definition().updateMs : 0;
}

bool ParticleEngine::Magic_Update(ParticleHandle emitter, double milliseconds)
{
    LiveEmitter* live = Find(emitter);
    // An unknown handle gives false too, so to the caller it looks like a finished emitter.
    return live && live->Update(milliseconds, live->room);
}

void ParticleEngine::Magic_SetEmitterPosition(ParticleHandle emitter, float x, float y)
{
    if (LiveEmitter* live = Find(emitter))
        live->SetPosition(x, y);
}

size_t ParticleEngine::GetLiveParticleCount(ParticleHandle emitter)
{
    const LiveEmitter* live = Find(emitter);
    return live ? live->LiveParticles() : 0;
}

// Lowering the room removes no live particle; it only holds back new ones until enough have died.
void ParticleEngine::SetParticleRoom(ParticleHandle emitter, size_t most)
{
    if (LiveEmitter* live = Find(emitter))
        live->room = most;
}

// ---------------------------------------------------------------------------
// Emitters

const char* ParticleEngine::Magic_GetEmitterName(ParticleHandle emitter)
{
    const LiveEmitter* live = Find(emitter);
    return live ? live->Definition().name.c_str() : nullptr;
}

// The copy takes over the particles, clock, generator state, position and modes, so it goes on
// from the same moment, and it shares the definition. The source must be the emitter's own handle,
// as the handles of later parts are not in emitters.
int ParticleEngine::Magic_DuplicateEmitter(ParticleHandle source, ParticleHandle* copy)
{
    const auto found = emitters.find(source);
    if (found == emitters.end() || !copy)
        return kParticleError;
    *copy = Adopt(std::make_unique<LiveEmitter>(*found->second));
    return kParticleSuccess;
}

void ParticleEngine::Magic_UnloadEmitter(ParticleHandle emitter)
{
    const auto found = emitters.find(emitter);
    if (found == emitters.end())
        return;
    for (LiveEmitter::Part& part : found->second->Parts())
    {
        // The lock points into the emitter about to be destroyed, so it is released first. The
        // part handles must also go before the emitter, since they are read from it.
        for (LiveEmitter::Type& type : part.types)
            if (locked == &type)
                Magic_UnlockParticlesType();
        parts.erase(part.handle);
    }
    emitters.erase(found);
}

} // namespace Vorn::Platform
