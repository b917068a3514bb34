#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ImageLib
{
class Image;
}

namespace DataGen
{

// A picture being drawn: 0xAARRGGBB pixels, rows from the top, transparent at first.
class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    uint32_t At(int x, int y) const { return pixels[Index(x, y)]; }
    uint32_t* Data() { return pixels.data(); }
    void Set(int x, int y, uint32_t argb);

    // Top to bottom from one colour to the other (opaque).
    void FillGradient(uint32_t top, uint32_t bottom);
    void FillRect(int x, int y, int w, int h, uint32_t argb);
    // Shapes fill the whole canvas less a margin: "disc", "box", "triangle", "star",
    // "diamond", "ring", "arrow", "panel"; "slash" and "backslash" are 28-pixel bands from
    // the bottom-left (top-left) corner to the opposite one, running through the centres of
    // 40 x 40 corner squares. An outline of outlineWidth pixels in a darker colour.
    void FillShape(const std::string& shape, uint32_t argb, int outlineWidth);
    // Text centred on (cx, cy) in DejaVu Sans Bold at pixelSize, in colour rgb.
    void DrawLabel(const std::wstring& text, int cx, int cy, int pixelSize, uint32_t rgb);
    // Every pixel with the alpha scaled by alpha / 255.
    void ScaleAlpha(int alpha);

    bool WritePng(const std::string& path) const;
    bool WriteJpeg(const std::string& path) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    bool Inside(const std::string& shape, double u, double v) const;
    bool InBand(bool rising, double u, double v) const;
    std::unique_ptr<ImageLib::Image> ToImage() const;

    int width;
    int height;
    std::vector<uint32_t> pixels;
};

// A colour made from a name, the same for the same name: saturated, opaque.
uint32_t ColourOf(const std::string& name);
// The colour darkened to a quarter of its brightness.
uint32_t Darker(uint32_t argb);

} // namespace DataGen
