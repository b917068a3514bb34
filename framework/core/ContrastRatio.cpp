/*
 * Computes luminance and contrast from packed sRGB colours, undoing the sRGB curve for each
 * channel first.
 */
#include "framework/core/ContrastRatio.h"

#include <algorithm>
#include <cmath>

namespace Vorn
{

namespace
{

double Linear(uint32_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(uint32_t rgb)
{
    return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) +
           0.0722 * Linear(rgb & 0xFF);
}

double ContrastRatio(uint32_t rgbA, uint32_t rgbB)
{
    const double a = RelativeLuminance(rgbA), b = RelativeLuminance(rgbB);
    // The order of the arguments does not matter. White and black give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace Vorn
