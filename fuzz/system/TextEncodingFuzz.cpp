// Converts the input between every pair of encodings of the program. Conversions that cannot
// lose anything must give the input back: Windows-1251 bytes through UTF-8, UTF-16 units
// through wide text, and UTF-8 once cleaned through wide text.
#include "platform/system/TextEncoding.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Vorn::Platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    bool lossless = false;
    if (Utf8ToCp1251(Cp1251ToUtf8(bytes), &lossless) != bytes || !lossless)
        std::abort();

    std::u16string units(size / 2, u'\0');
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * 2);
    if (WideToUtf16(Utf16ToWide(units)) != units)
        std::abort();

    const std::wstring wide = Utf8ToWide(bytes);
    const std::string clean = WideToUtf8(wide);
    if (Utf8ToWide(clean) != wide)
        std::abort();
    Utf8ToCp1251(bytes, &lossless);

    std::wstring anyWide(size / 4, L'\0');
    if (!anyWide.empty())
        std::memcpy(anyWide.data(), data, anyWide.size() * 4);
    WideToUtf8(anyWide);
    WideToUtf16(anyWide);
    return 0;
}
