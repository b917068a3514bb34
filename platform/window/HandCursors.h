#pragma once

#include <cstdint>

namespace Vorn::Platform
{

// The framework's two monochrome 32 x 32 cursors, a pointing hand and an open
// hand for dragging, as rows of text: 'X' black, '.' white, anything else clear.
class HandCursors
{
public:
    static constexpr int Size = 32;

    struct Shape
    {
        const char* const* rows; // Size rows of up to Size characters
        int hotX;
        int hotY;
    };

    static Shape PointingHand();
    static Shape OpenHand();

    // The shape as the data and mask bit planes of a monochrome cursor (most
    // significant bit first, 4 bytes a row): black is data 1 mask 1, white data 0
    // mask 1, clear data 0 mask 0.
    static void ToBitPlanes(const Shape& shape, uint8_t data[Size * Size / 8],
                            uint8_t mask[Size * Size / 8]);
};

} // namespace Vorn::Platform
