#pragma once

#include <cstdint>

namespace Vorn
{

class MemoryImage;

// Whether the pixel at x, y has any alpha; stores it in pixel. False, pixel untouched,
// outside the image.
bool IsPixelOpaque(MemoryImage& image, int x, int y, uint32_t& pixel);
// Every pixel becomes that colour; the image's derived data is rebuilt on next use.
void FillImageColor(MemoryImage& image, int alpha, int red, int green, int blue);

} // namespace Vorn
