#pragma once

#include "framework/core/Rect.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vorn
{

// One glyph of a font layer.
class CharData
{
public:
    // Characters are looked up in 256 pages of 256; codes above 0xFFFF have none.
    static constexpr uint32_t kPageSize = 256;
    static constexpr uint32_t kPageCount = 256;

    Rect imageRect;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t width = 0;
    int32_t order = 0;

    CharData() = default;
    CharData(const CharData& other);
    CharData& operator=(const CharData& other);
    virtual ~CharData() = default;

    // Extra advance after this glyph when `next` follows; 0 when none was set.
    int32_t Kerning(wchar_t next) const;
    void SetKerning(wchar_t next, int8_t value);

    static bool HasPage(wchar_t c) { return static_cast<uint32_t>(c) < kPageSize * kPageCount; }

private:
    using KerningPage = std::array<int8_t, kPageSize>;
    using KerningPages = std::array<std::unique_ptr<KerningPage>, kPageCount>;
    // Made when the first kerning is set.
    std::unique_ptr<KerningPages> kerning;
};

} // namespace Vorn
