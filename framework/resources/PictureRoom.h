#pragma once

#include <cstdint>

namespace ImageLib
{

// Room for pictures on the calling thread: while one lives there, a picture of more decoded
// bytes (4 per pixel) than its room is refused by the readers before anything is allocated for
// it, without a line, and the room notes that it refused one. An inner room stands in for an
// outer one until it goes.
//
//   PictureRoom room(bytesLeft);
//   auto picture = ImageLib::GetImage(name, true);
//   if (!picture && room.Refused()) ... // there, but too large for the room
class PictureRoom
{
public:
    explicit PictureRoom(std::uint64_t bytes);
    ~PictureRoom();
    PictureRoom(const PictureRoom&) = delete;
    PictureRoom& operator=(const PictureRoom&) = delete;

    bool Refused() const { return refused; }

    // Whether a picture of that size fits the thread's room (any size without one).
    static bool Admits(std::int64_t width, std::int64_t height);

private:
    std::uint64_t bytes;
    bool refused = false;
    PictureRoom* outer;
};

} // namespace ImageLib
