/*
 * Drives one emitter of the particle library: its play state, position, updates, drawing and the
 * set-up of its frame lists. The manager supplies the library, the work folder and the bound on
 * live particles. A new emitter has a restart pending, so Restart runs before its time first
 * advances. BuildFrameLists swaps the library's texture ids for frame list indexes, and Render
 * finds the frames through those ids, so the lists must be built before drawing.
 */
#include "game/effects/MP_Emitter.h"

#include "game/effects/MP_FrameList.h"
#include "game/effects/MP_Frame_WRAP.h"
#include "game/effects/MP_Manager.h"
#include "platform/system/PathResolver.h"

#include <filesystem>

namespace
{

// Numbers the emitters' cache files for the whole run.
int gCacheFileCounter = 0;

void DeleteFile(const std::string& path)
{
    // A path that does not resolve is left alone and a failed removal is ignored, so deleting a
    // file that was never written is no error.
    if (const auto host = Vorn::Platform::PathResolver::Shared().Find(path))
    {
        std::error_code ignored;
        std::filesystem::remove(*host, ignored);
    }
}

} // namespace

MP_Emitter::MP_Emitter(Vorn::Platform::ParticleHandle emitterHandle, MP_Manager* owner)
    : manager(owner), handle(emitterHandle)
{
}

MP_Emitter::~MP_Emitter()
{
    DeleteCacheFile();
    Library().Magic_UnloadEmitter(handle);
}

Vorn::Platform::ParticleLibrary& MP_Emitter::Library() const
{
    return manager->Library();
}

void MP_Emitter::DeleteCacheFile()
{
    if (cacheFile.empty())
        return;
    DeleteFile(cacheFile);
    cacheFile.clear();
}

// A stopped emitter, or one past its interval, starts from its beginning.
void MP_Emitter::RewindIfDue()
{
    // A pending restart is left to Update, whose call to Restart chooses the cache file before
    // rewinding.
    if (!restartPending && (state == kStopped || !Library().Magic_InInterval(handle)))
        ToInterval1();
}

void MP_Emitter::ToInterval1()
{
    // Running ahead makes particles: within what the board's other emitters leave.
    Library().SetParticleRoom(handle, manager->RoomFor(*this));
    Library().Magic_EmitterToInterval1(handle, cacheFile.empty() ? nullptr : cacheFile.c_str());
}

void MP_Emitter::SetState(int newState)
{
    if (newState == state)
        return;
    switch (newState)
    {
    case kPlaying:
        if (Library().Magic_IsInterrupt(handle))
            Library().Magic_SetInterrupt(handle, false);
        RewindIfDue();
        break;
    case kInterrupted:
        RewindIfDue();
        Library().Magic_SetInterrupt(handle, true);
        break;
    case kStopped:
        if (state != kInterrupted)
            Library().Magic_Stop(handle);
        break;
    default:
        break;
    }
    // Stored last, because RewindIfDue, the room calculation and the kStopped case above all go by
    // the old state.
    state = newState;
}

void MP_Emitter::Restart()
{
    DeleteCacheFile();
    if (Library().Magic_IsInterval1(handle))
    {
        // Without a work folder there is no cache file (never one beside the data).
        if (!manager->GetWorkFolder().empty())
        {
            // The number grows with each name given out, so no two emitters of a run share a cache
            // file. It begins at 0 again in the next run, so on a first restart a leftover file
            // may carry the same name and is removed before the library gets the path.
            cacheFile = manager->GetWorkFolder() + "mp" + std::to_string(gCacheFileCounter++);
            if (restartPending)
                DeleteFile(cacheFile);
        }
        ToInterval1();
    }
    else
        Library().Magic_Restart(handle);
    restartPending = false;
}

void MP_Emitter::CopyFrom(const MP_Emitter& source)
{
    // The copy's cache file is its own, named at its first restart.
    DeleteCacheFile();
    state = source.state;
    z = source.z;
    // The library fills in this emitter's own handle; DuplicateEmitter creates the copy with
    // handle 0.
    Library().Magic_DuplicateEmitter(source.handle, &handle);
}

void MP_Emitter::SetPosition(const Vorn::Vector3& position)
{
    Library().Magic_SetEmitterPosition(handle, position.x, position.y);
    z = position.z;
}

void MP_Emitter::Move(const Vorn::Vector3& position, bool restart)
{
    if (restart)
    {
        Restart();
        SetPosition(position);
        return;
    }
    if (Library().Magic_GetEmitterPositionMode(handle))
    {
        SetPosition(position);
        return;
    }
    // Position mode is off here, so it is switched on for this one move and then off again,
    // leaving the emitter's setting as it was.
    Library().Magic_SetEmitterPositionMode(handle, true);
    SetPosition(position);
    Library().Magic_SetEmitterPositionMode(handle, false);
}

void MP_Emitter::Update(double time)
{
    if (state != kPlaying && state != kInterrupted)
        return;
    if (restartPending)
        Restart();
    // An interpolated emitter advances by the elapsed time; any other advances by its own update
    // time per call, however much time has passed.
    const double step =
        Library().Magic_IsInterpolationMode(handle) ? time : Library().Magic_GetUpdateTime(handle);
    if (!Library().Magic_Update(handle, step))
        SetState(kStopped);
}

int MP_Emitter::Render()
{
    if (state == kStopped)
        return 0;
    Vorn::Platform::ParticleLibrary& library = Library();
    int drawn = 0;
    for (int p = library.Magic_GetEmitterCount(handle) - 1; p >= 0; --p)
    {
        const Vorn::Platform::ParticleHandle part = library.Magic_GetEmitter(handle, p);
        if (!library.Magic_InInterval(part))
            continue;
        for (int t = library.Magic_GetParticlesTypeCount(part) - 1; t >= 0; --t)
        {
            library.Magic_LockParticlesType(part, t);
            MP_FrameList* list = manager->GetFrameList(library.Magic_GetTextureID());
            if (list && list->GetFrameCount() > 0)
            {
                MP_Frame_WRAP* first = list->GetFrame(0);
                first->BeginDraw();
                const bool intensive = library.Magic_IsIntensive();
                // The frames share one pending flag, set by BeginDraw, so only the first of these
                // calls changes the blend mode. EndDraw sets the flag again, which lets the first
                // call of the loop after it bring back normal blending.
                for (int f = 0; f < list->GetFrameCount(); ++f)
                    list->GetFrame(f)->SetBlendMode(intensive);
                while (const Vorn::Platform::ParticleRecord* particle =
                           library.Magic_GetNextParticle())
                    if (MP_Frame_WRAP* frame = list->GetFrame(particle->frame))
                    {
                        frame->DrawParticle(particle);
                        ++drawn;
                    }
                first->EndDraw();
                if (intensive)
                    for (int f = 0; f < list->GetFrameCount(); ++f)
                        list->GetFrame(f)->SetBlendMode(false);
            }
            library.Magic_UnlockParticlesType();
        }
    }
    return drawn;
}

void MP_Emitter::BuildFrameLists()
{
    Vorn::Platform::ParticleLibrary& library = Library();
    for (int p = 0; p < library.Magic_GetEmitterCount(handle); ++p)
    {
        const Vorn::Platform::ParticleHandle part = library.Magic_GetEmitter(handle, p);
        for (int t = 0; t < library.Magic_GetParticlesTypeCount(part); ++t)
        {
            library.Magic_LockParticlesType(part, t);
            const int index = manager->AddFrameList();
            MP_FrameList* list = manager->GetFrameList(index);
            // The order matters: the atlas id is read before SetTextureID overwrites it, and
            // stored before RegisterInAtlas chooses the atlas by it. A second run on the same
            // emitter would take list indexes for atlas ids.
            list->atlasIndex = library.Magic_GetTextureID();
            library.Magic_SetTextureID(index);
            for (int k = 0; k < library.Magic_GetTextureCount(); ++k)
                list->AddFrame()->RegisterInAtlas(library.Magic_GetTexture(k));
            library.Magic_UnlockParticlesType();
        }
    }
}
