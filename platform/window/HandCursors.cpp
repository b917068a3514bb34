/*
 * Keeps two cursor pictures as text and packs such a picture into the two bit planes a monochrome
 * cursor is built from. The arrays hold fewer strings than 32, so their last rows are null
 * pointers, and rows may be shorter than 32 characters; the packing treats both as clear. Each
 * shape pairs its rows with the hot spot that goes with the drawing, so changing a picture means
 * checking its hot spot too.
 */
#include "platform/window/HandCursors.h"

#include <cstring>

namespace Vorn::Platform
{

namespace
{

// Finger tip at (11, 4).
const char* const kPointingHand[HandCursors::Size] = {
    "",
    "",
    "",
    "",
    "          XX",
    "         X..X",
    "         X..X",
    "         X..X",
    "         X..X",
    "         X..XXX",
    "         X..X..XXX",
    "         X..X..X..XX",
    "      XX X..X..X..X.X",
    "     X..XX........X.X",
    "     X...X..........X",
    "      X.............X",
    "       X............X",
    "       X...........X",
    "        X..........X",
    "        X.........X",
    "         X........X",
    "         X........X",
    "         XXXXXXXXXX",
};

// Held at the palm, (15, 10).
const char* const kOpenHand[HandCursors::Size] = {
    "",
    "",
    "",
    "",
    "           XX XX",
    "          X..X..XX",
    "          X..X..X.X",
    "        XXX..X..X..X",
    "       X..X..X..X..X",
    "       X..X..X..X..X",
    "       X..X..X..X..X",
    "       X...........X",
    "    XX X...........X",
    "   X..XX...........X",
    "   X...X..........X",
    "    X.............X",
    "     X............X",
    "      X..........X",
    "       X.........X",
    "        X........X",
    "        X........X",
    "        XXXXXXXXXX",
};

} // namespace

HandCursors::Shape HandCursors::PointingHand()
{
    return {kPointingHand, 11, 4};
}
HandCursors::Shape HandCursors::OpenHand()
{
    return {kOpenHand, 15, 10};
}

void HandCursors::ToBitPlanes(const Shape& shape, uint8_t data[Size * Size / 8],
                              uint8_t mask[Size * Size / 8])
{
    // Clear pixels are never written below, so both planes must start at zero.
    std::memset(data, 0, Size * Size / 8);
    std::memset(mask, 0, Size * Size / 8);
    for (int y = 0; y < Size; ++y)
    {
        const char* row = shape.rows[y] ? shape.rows[y] : "";
        const int length = static_cast<int>(std::strlen(row));
        for (int x = 0; x < Size && x < length; ++x)
        {
            // Pixel (11, 4) lands in byte 4 * 4 + 1 = 17, bit 0x80 >> 3 = 0x10.
            const int byte = y * (Size / 8) + x / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            if (row[x] == 'X')
            {
                data[byte] |= bit;
                mask[byte] |= bit;
            }
            else if (row[x] == '.')
                mask[byte] |= bit;
        }
    }
}

} // namespace Vorn::Platform
