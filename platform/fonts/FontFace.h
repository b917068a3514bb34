#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Vorn::Platform
{

// A 32-bit 0xAARRGGBB pixel buffer that text is drawn into; stride in pixels.
struct PixelBuffer
{
    uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ptrdiff_t stride = 0;
};

// Pixels [left, right) x [top, bottom) that drawing may touch.
struct ClipBox
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// An installed scalable face at one pixel size, found by family name through
// fontconfig and drawn with FreeType. Names of the classic Windows sans faces
// map to the installed sans face.
class FontFace
{
public:
    // Null when no face or size can be had.
    static std::unique_ptr<FontFace> Open(const std::string& family, int32_t pixelSize, bool bold,
                                          bool italic, bool underline);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& FamilyName() const { return familyName; }
    const std::string& FilePath() const { return filePath; }
    int32_t PixelSize() const { return pixelSize; }
    int32_t Ascent() const { return ascent; }
    int32_t Height() const { return height; }

    // Sum of the advance widths (no kerning).
    int32_t MeasureText(std::wstring_view text) const;

    // Draws antialiased text with the top of its line at `top`. Coverage becomes
    // alpha: a fully covered pixel gets alpha 255 and exactly `rgb`, an uncovered
    // one is left alone, partial coverage is laid over what is there.
    void DrawText(const PixelBuffer& target, const ClipBox& clip, int32_t x, int32_t top,
                  std::wstring_view text, uint32_t rgb) const;

    // Lays `rgb` with the given coverage over one pixel, as DrawText does.
    static uint32_t CoverPixel(uint32_t pixel, uint32_t rgb, uint32_t coverage);

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);

    int32_t Advance(wchar_t c) const;
    void DrawUnderline(const PixelBuffer& target, const ClipBox& clip, int32_t x, int32_t width,
                       int32_t baseline, uint32_t rgb) const;

    std::unique_ptr<Impl> impl;
    std::string familyName;
    std::string filePath;
    int32_t pixelSize = 0;
    int32_t ascent = 0;
    int32_t height = 0;
    bool underline = false;
};

} // namespace Vorn::Platform
