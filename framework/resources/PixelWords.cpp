/*
 * Allocates and frees aligned pixel buffers.
 */
#include "framework/resources/PixelWords.h"

#include "platform/system/MemoryPages.h"

namespace ImageLib
{

std::uint32_t* NewPixelWords(std::size_t count)
{
    // For 100 pixels this takes 101 words, left uninitialised.
    auto* words = new (kPixelAlignment, std::nothrow) std::uint32_t[count + 1];
    // The decoder writes every pixel next.
    if (words != nullptr)
        Vorn::Platform::PrefaultPages(words, (count + 1) * sizeof(std::uint32_t));
    return words;
}

// Aligned new needs this matching aligned delete; null is allowed.
void DeletePixelWords(std::uint32_t* words)
{
    ::operator delete[](words, kPixelAlignment);
}

} // namespace ImageLib
