#include "framework/resources/PixelWords.h"

namespace ImageLib
{

std::uint32_t* NewPixelWords(std::size_t count)
{
    return new (kPixelAlignment, std::nothrow) std::uint32_t[count + 1];
}

void DeletePixelWords(std::uint32_t* words)
{
    ::operator delete[](words, kPixelAlignment);
}

} // namespace ImageLib
