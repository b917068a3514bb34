/*
 * Owns the emitters, frame lists and atlases, and shares one particle bound among the emitters at
 * play. The expected order is Initialization, LoadEmitters, BuildAtlases, then copies and updates.
 * Settings are applied to an emitter as it loads, so later changes to them do not reach it.
 * Building the atlases makes each emitter create its frame lists, whose frames come back to
 * GetAtlas to have their pictures copied in.
 */
#include "game/effects/MP_Manager.h"

#include "framework/core/Strings.h"
#include "framework/graphics/MemoryImage.h"
#include "game/effects/MP_Atlas_WRAP.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_FrameList.h"

namespace
{

// The emitters the board's update advances: the board's emitters at play.
bool Advanced(const MP_Emitter& emitter)
{
    return emitter.GetState() == MP_Emitter::kPlaying ||
           emitter.GetState() == MP_Emitter::kInterrupted;
}

// What the bound leaves to an emitter beside the others' particles.
size_t RoomBeside(size_t others)
{
    // With 1500 particles in the others, 500 are left; from 2000 on the answer is 0, where a plain
    // subtraction would wrap round.
    return others < MP_Manager::kMaxBoardParticles ? MP_Manager::kMaxBoardParticles - others : 0;
}

std::string WithTrailingSlash(const char* folder)
{
    // Null and empty both give an empty text without a slash, so callers can still test for "no
    // folder".
    std::string text = folder ? folder : "";
    if (!text.empty() && text.back() != '/' && text.back() != '\\')
        text += '/';
    return text;
}

} // namespace

MP_Manager::MP_Manager(Vorn::Platform::ParticleLibrary& particleLibrary,
                       Vorn::ParticleImageHost& imageHost)
    : library(particleLibrary), images(imageHost)
{
}

MP_Manager::~MP_Manager()
{
    // Each emitter unloads its handle through the library here, so the library must outlive the
    // manager.
    emitters.clear();
    frameLists.clear();
    atlases.clear();
}

void MP_Manager::Initialization(int interpolation, int loop, bool position, const char* folder)
{
    interpolationMode = interpolation;
    loopMode = loop;
    positionMode = position;
    if (folder)
        workFolder = WithTrailingSlash(folder);
}

int MP_Manager::LoadEmitters(const char* path)
{
    Vorn::Platform::ParticleHandle file = 0;
    if (library.Magic_OpenFile(path, &file) != Vorn::Platform::kParticleSuccess)
        return Vorn::Platform::kParticleError;
    LoadFolder(file, "");
    return Vorn::Platform::kParticleSuccess;
}

void MP_Manager::LoadFolder(Vorn::Platform::ParticleHandle file, const char* folder)
{
    library.Magic_SetCurrentFolder(file, folder);
    // Each level of the recursion has its own search record, so a subfolder's search does not
    // overwrite its parent's.
    Vorn::Platform::ParticleFindRecord record;
    for (const char* name = library.Magic_FindFirst(file, &record, 3); name;
         name = library.Magic_FindNext(file, &record))
    {
        // The library's name may not outlive the next call.
        const std::string entry = name;
        if (record.emitter)
            LoadEmitter(file, entry.c_str());
        else
            LoadFolder(file, entry.c_str());
    }
    // Steps back to the parent, where the caller's search goes on with Magic_FindNext.
    library.Magic_SetCurrentFolder(file, "..");
}

void MP_Manager::LoadEmitter(Vorn::Platform::ParticleHandle file, const char* name)
{
    Vorn::Platform::ParticleHandle handle = 0;
    // An emitter that fails to load is left out, and the rest of the file still loads.
    if (library.Magic_LoadEmitter(file, name, &handle) != Vorn::Platform::kParticleSuccess)
        return;
    emitters.push_back(std::make_unique<MP_Emitter>(handle, this));
    // Counts everything in the list as loaded, so all files must be loaded before the first copy
    // is made; a copy counted here would never be freed by ReleaseEmitter.
    loadedCount = static_cast<int>(emitters.size());
    if (interpolationMode != 0)
        library.Magic_SetInterpolationMode(handle, interpolationMode == 1);
    library.Magic_SetLoopMode(handle, loopMode);
    library.Magic_SetEmitterPositionMode(handle, positionMode);
    library.Magic_SetEmitterDirectionMode(handle, positionMode);
}

void MP_Manager::BuildAtlases(const char* folder, int width, int height, int step, float scale)
{
    // Set before the frame lists are built, since GetAtlas passes this folder on while their
    // pictures load. The library's atlases must also exist by then, as the lists read their ids.
    atlasFolder = WithTrailingSlash(folder);
    library.Magic_CreateAtlases(width, height, step, scale);
    for (const auto& emitter : emitters)
        if (emitter)
            emitter->BuildFrameLists();
}

void MP_Manager::CloseFiles()
{
    library.Magic_CloseAllFiles();
}

void MP_Manager::StopAll()
{
    for (const auto& emitter : emitters)
        if (emitter)
            emitter->SetState(MP_Emitter::kStopped);
}

MP_Emitter* MP_Manager::FindEmitter(const std::string& name) const
{
    const std::string wanted = Vorn::LowerCaseCp1251(name);
    for (const auto& emitter : emitters)
    {
        if (!emitter)
            continue;
        const char* own = library.Magic_GetEmitterName(emitter->GetHandle());
        if (own && Vorn::LowerCaseCp1251(own) == wanted)
            return emitter.get();
    }
    return nullptr;
}

int MP_Manager::DuplicateEmitter(MP_Emitter* source)
{
    auto copy = std::make_unique<MP_Emitter>(0, this);
    copy->CopyFrom(*source);
    // Only places after the loaded emitters are searched. With 3 loaded and copies at 3, 4 and 5,
    // freeing 4 makes the next copy take index 4, and the others keep theirs.
    for (size_t index = static_cast<size_t>(loadedCount); index < emitters.size(); ++index)
        if (!emitters[index])
        {
            emitters[index] = std::move(copy);
            return static_cast<int>(index);
        }
    emitters.push_back(std::move(copy));
    return static_cast<int>(emitters.size()) - 1;
}

MP_Emitter* MP_Manager::GetEmitter(int index) const
{
    if (index < 0 || index >= GetEmitterCount())
        return nullptr;
    return emitters[static_cast<size_t>(index)].get();
}

bool MP_Manager::ReleaseEmitter(MP_Emitter* emitter)
{
    for (size_t index = 0; index < emitters.size(); ++index)
    {
        // Freed places hold null, so a null argument has to be refused or it would match one. The
        // pointer is only compared until it is found, so one already freed is not followed.
        if (!emitter || emitters[index].get() != emitter)
            continue;
        if (static_cast<int>(index) < loadedCount)
            emitter->SetState(MP_Emitter::kStopped);
        else
            emitters[index].reset();
        return true;
    }
    return false;
}

void MP_Manager::UpdateAll(double elapsed)
{
    // A running total saves counting all emitters again at each step. With 1900 alive and 300 of
    // them its own, an emitter gets room for 400; if it ends the step with 350, the next one
    // starts from 1950.
    size_t alive = LiveParticles();
    for (const auto& emitter : emitters)
    {
        if (!emitter || !Advanced(*emitter))
            continue;
        const Vorn::Platform::ParticleHandle handle = emitter->GetHandle();
        const size_t own = library.GetLiveParticleCount(handle);
        const size_t others = alive > own ? alive - own : 0;
        library.SetParticleRoom(handle, RoomBeside(others));
        emitter->Update(elapsed);
        // Update may have stopped the emitter, and then its particles no longer count against the
        // bound.
        alive = others + (Advanced(*emitter) ? library.GetLiveParticleCount(handle) : 0);
    }
}

size_t MP_Manager::LiveParticles() const
{
    size_t alive = 0;
    for (const auto& emitter : emitters)
        if (emitter && Advanced(*emitter))
            alive += library.GetLiveParticleCount(emitter->GetHandle());
    return alive;
}

size_t MP_Manager::RoomFor(const MP_Emitter& emitter) const
{
    // An emitter not at play is missing from LiveParticles, so its own count is taken as 0;
    // otherwise the subtraction could wrap round.
    const size_t own = Advanced(emitter) ? library.GetLiveParticleCount(emitter.GetHandle()) : 0;
    return RoomBeside(LiveParticles() - own);
}

MP_FrameList* MP_Manager::GetFrameList(int index) const
{
    if (index < 0 || index >= static_cast<int>(frameLists.size()))
        return nullptr;
    return frameLists[static_cast<size_t>(index)].get();
}

int MP_Manager::AddFrameList()
{
    frameLists.push_back(std::make_unique<MP_FrameList>(this));
    return static_cast<int>(frameLists.size()) - 1;
}

MP_Atlas_WRAP* MP_Manager::GetAtlas(int index, const Vorn::Platform::ParticleTexture* record)
{
    if (index < 0 || !record)
        return nullptr;
    // Atlas ids may come in any order; the places skipped stay null until a frame asks for them.
    if (static_cast<size_t>(index) >= atlases.size())
        atlases.resize(static_cast<size_t>(index) + 1);
    auto& atlas = atlases[static_cast<size_t>(index)];
    if (!atlas)
        atlas = std::make_unique<MP_Atlas_WRAP>(record->atlasWidth, record->atlasHeight, images,
                                                workFolder);
    // A record with neither stored bytes nor a file name adds no picture, but its atlas is still
    // made.
    if ((record->storedBytes && record->storedLength > 0) || record->fileName)
        atlas->LoadTexture(record, atlasFolder.empty() ? nullptr : atlasFolder.c_str());
    return atlas.get();
}

Vorn::Image* MP_Manager::GetAtlasImage(int index) const
{
    if (index < 0 || index >= static_cast<int>(atlases.size()) ||
        !atlases[static_cast<size_t>(index)])
        return nullptr;
    return atlases[static_cast<size_t>(index)]->GetImage();
}
