#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace ImageLib
{

// Pixel words of pictures and images: they start on a cache line, so that wide loads of whole
// lines do not split, and have one spare word after the last pixel (images keep a guard word
// there), so that an image can take a decoded picture's pixels over.
inline constexpr std::align_val_t kPixelAlignment{64};

// count pixels and the spare word; null when out of memory.
std::uint32_t* NewPixelWords(std::size_t count);
void DeletePixelWords(std::uint32_t* words);

} // namespace ImageLib
