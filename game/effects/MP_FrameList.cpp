/*
 * Owns a particle type's frames through pointers, so a frame's address stays valid while more are
 * added.
 */
#include "game/effects/MP_FrameList.h"

#include "game/effects/MP_Frame_WRAP.h"

MP_FrameList::MP_FrameList(MP_Manager* owner) : manager(owner) {}

// Defined here because deleting the frames needs the complete MP_Frame_WRAP.
MP_FrameList::~MP_FrameList() = default;

MP_Frame_WRAP* MP_FrameList::AddFrame()
{
    return frames.emplace_back(std::make_unique<MP_Frame_WRAP>(this)).get();
}

MP_Frame_WRAP* MP_FrameList::GetFrame(int index) const
{
    if (index < 0 || index >= GetFrameCount())
        return nullptr;
    return frames[static_cast<size_t>(index)].get();
}
