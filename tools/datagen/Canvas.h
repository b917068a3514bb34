#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ImageLib
{
class Image;
}

namespace Vorn::Platform
{
class FontFace;
}

namespace DataGen
{

// A rectangle of a picture, in pixels.
struct Box
{
    int x = 0, y = 0, width = 0, height = 0;
};

// A label as drawn: the box its text covers and its colour.
struct DrawnLabel
{
    Box box;
    uint32_t rgb = 0;
};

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
    // The other canvas's pixels that are not clear, with its top-left corner at (x, y).
    void Paste(const Canvas& other, int x, int y);
    // Shapes fill the whole canvas less a margin: "disc", "box", "triangle" (pointing up;
    // "triangle_down", "triangle_left", "triangle_right" point the other ways), "star",
    // "diamond", "ring", "halo" (a ring round what it is drawn over), "arrow", "panel", "frame",
    // "paperclip" (a wire bent into an outer loop round the box and an inner one in its upper
    // part); "slash" and "backslash" are 28-pixel bands
    // from the bottom-left (top-left) corner to the opposite one, running through the centres
    // of 40 x 40 corner squares; "rise" and "fall" are 8-pixel lines from the bottom-left
    // (top-left) corner itself to the opposite one, so that lines drawn corner to corner join. An
    // outline of outlineWidth pixels in a darker colour. The centre pixel is always set (an
    // object's hit point), but in a frame, whose middle stays clear for what is drawn through it,
    // in a paper clip, whose middle shows what it holds, and in a halo.
    void FillShape(const std::string& shape, uint32_t argb, int outlineWidth);
    // The room a block of text blockHeight pixels high has inside the shape and its outline,
    // where it is widest; empty for the shapes whose middle stays clear ("ring", "frame",
    // "halo", "arrow", "paperclip").
    Box LabelRoom(const std::string& shape, int outlineWidth, int blockHeight) const;
    // The room for a block of text of a height.
    using RoomFor = std::function<Box(int blockHeight)>;
    // Draws the text centred in its room in DejaVu Sans Bold, in the largest type from maxSize
    // down that fits, on as few lines as it can, wrapped at spaces and "_" (shown as spaces),
    // in black or white: whichever contrasts more with `behind`. Nothing when it fits in no
    // legible type.
    std::optional<DrawnLabel> DrawFittedLabel(const std::wstring& text, const RoomFor& roomFor,
                                              int maxSize, uint32_t behind);
    // Every pixel with the alpha scaled by alpha / 255.
    void ScaleAlpha(int alpha);
    // The same outside the box, which stays as it is.
    void ScaleAlphaOutside(int alpha, const Box& keep);

    bool WritePng(const std::string& path) const;
    bool WriteJpeg(const std::string& path) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    // Whether a point (u, v, each -1 to 1 across the shape's box) lies in the named shape; taken
    // once a shape, as it is asked for every pixel.
    using ShapeTest = std::function<bool(double u, double v)>;
    ShapeTest ShapeOf(const std::string& shape) const;
    DrawnLabel DrawLines(const std::vector<std::wstring>& lines,
                         const Vorn::Platform::FontFace& face, const Box& room, uint32_t rgb,
                         uint32_t behind);
    bool InBand(bool rising, double u, double v) const;
    // Within the half width of the diagonal from corner to corner.
    bool OnDiagonal(bool rising, double u, double v) const;
    // On the wire of the paper clip.
    bool OnClipWire(double u, double v) const;
    // Some pixel within reach of (x, y) lies outside the shape (hw, hh: its half size).
    bool NearEdge(const ShapeTest& inside, int x, int y, int reach, double hw, double hh) const;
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
