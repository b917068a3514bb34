#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vorn
{

class Graphics;

// The abstract font behind every text. The y of a text call is the baseline; the
// top of a line lies `Ascent` above it.
class Font
{
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = delete;
    virtual ~Font() = default;

    virtual int32_t Ascent() { return ascent; }
    virtual int32_t AscentPadding() { return ascentPadding; }
    virtual int32_t Descent() { return height - ascent; }
    virtual int32_t Height() { return height; }
    virtual int32_t LineSpacingExtra() { return lineSpacingOffset; }
    virtual int32_t LineAdvance() { return height + lineSpacingOffset; }

    virtual int32_t MeasureText(const std::wstring& text);
    virtual int32_t MeasureChar(wchar_t c);
    // The advance `c` adds after `previous` (0 for none), kerning included.
    virtual int32_t MeasureCharAfter(wchar_t c, wchar_t previous);

    // x and y are before the context's translation; clip is in destination pixels.
    virtual void DrawText(Graphics& graphics, int32_t x, int32_t y, const std::wstring& text,
                          const Color& color, const Rect& clip);
    virtual void DrawTextAtFloat(Graphics& graphics, float x, float y, const std::wstring& text,
                                 const Color& color, const Rect& clip);

    virtual std::unique_ptr<Font> Clone() const = 0;

protected:
    int32_t ascent = 0;
    int32_t ascentPadding = 0;
    int32_t height = 0;
    int32_t lineSpacingOffset = 0;
};

} // namespace Vorn
