/*
 * Keeps a per-thread chain of picture size limits, in which the constructor saves the current room
 * and the destructor restores it, so rooms must end in reverse order.
 */
#include "framework/resources/PictureRoom.h"

namespace ImageLib
{

namespace
{

thread_local PictureRoom* gRoom = nullptr;

} // namespace

PictureRoom::PictureRoom(std::uint64_t roomBytes) : bytes(roomBytes), outer(gRoom)
{
    gRoom = this;
}

PictureRoom::~PictureRoom()
{
    gRoom = outer;
}

bool PictureRoom::Admits(std::int64_t width, std::int64_t height)
{
    PictureRoom* room = gRoom;
    if (!room || width <= 0 || height <= 0)
        return true;
    // A 100 by 50 picture needs 20000 bytes.
    if (std::uint64_t(width) * std::uint64_t(height) * 4 <= room->bytes)
        return true;
    room->refused = true;
    return false;
}

} // namespace ImageLib
