#pragma once

#include <cstdint>

namespace Vorn
{

// WCAG relative luminance of an 0x..RRGGBB colour (the top byte is ignored): 0 black, 1 white.
double RelativeLuminance(uint32_t rgb);
// WCAG contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(uint32_t rgbA, uint32_t rgbB);
// The least contrast ratio readable text needs against what is behind it.
constexpr double kReadableContrast = 4.5;

} // namespace Vorn
