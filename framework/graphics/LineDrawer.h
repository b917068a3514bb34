#pragma once

#include "framework/core/Color.h"

#include <cstdint>

namespace Vorn
{

// The diagonal lines of memory images: stepped (normal and additive) and anti-aliased.
// Pixels that fall outside the image are not written.
class LineDrawer
{
public:
    LineDrawer(uint32_t* pixels, int32_t width, int32_t height);

    void SteppedNormal(double x1, double y1, double x2, double y2, const Color& color);
    void SteppedAdditive(double x1, double y1, double x2, double y2, const Color& color);
    void Smooth(double x1, double y1, double x2, double y2, const Color& color);

private:
    // Walks the stepped line; exactStart chooses the normal line's start error.
    template <class Plot>
    void Walk(double x1, double y1, double x2, double y2, bool exactStart, Plot plot);
    void PlotCoverage(int32_t x, int32_t y, uint32_t coverage, const Color& color);
    bool Inside(int32_t x, int32_t y) const;
    uint32_t& At(int32_t x, int32_t y);

    uint32_t* pixels;
    int32_t width;
    int32_t height;
};

} // namespace Vorn
