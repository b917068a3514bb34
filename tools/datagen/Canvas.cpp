#include "tools/datagen/Canvas.h"

#include "framework/core/ContrastRatio.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"
#include "platform/fonts/FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

namespace DataGen
{

namespace
{

uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// FNV-1a: a stable hash of a name.
uint32_t Hash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

// The half width (a share of the shape's half width) a centred line block of the given half
// height (a share of the shape's half height) has inside a shape, and the block's centre; the
// shapes whose middle stays clear give no room.
struct LabelSpan
{
    double halfWidth = 0, u = 0, v = 0;
};

LabelSpan SpanInside(const std::string& shape, double halfHeight)
{
    const double h = std::min(halfHeight, 1.0);
    if (shape == "disc")
        return {std::sqrt(1 - h * h)};
    if (shape == "star") // its inner circle
        return {h < 0.55 ? std::sqrt(0.55 * 0.55 - h * h) : 0};
    if (shape == "diamond")
        return {1 - h};
    if (shape == "panel")
        return {0.875, 0.125, 0};
    // A triangle's block sits against its base, where it is widest.
    if (shape == "triangle")
        return {1 - h, 0, 1 - h};
    if (shape == "triangle_down")
        return {1 - h, 0, h - 1};
    if (shape == "triangle_left")
        return {1 - h, h, 0};
    if (shape == "triangle_right")
        return {1 - h, -h, 0};
    if (shape == "ring" || shape == "halo" || shape == "frame" || shape == "arrow" ||
        shape == "paperclip")
        return {};
    return {1};
}

constexpr int kSmallestType = 8;
// Below this contrast with what is behind it a label gets a plate of its own, reaching
// kPlateMargin pixels past its text.
constexpr double kPlateBelow = 7;
constexpr int kPlateMargin = 4;
// Pixels kept clear beside a line for the ink of its first and last glyph.
constexpr int kInkMargin = 2;

// The text's words, split at spaces and "_".
std::vector<std::wstring> Words(const std::wstring& text)
{
    std::vector<std::wstring> words(1);
    for (wchar_t c : text)
        if (c == L' ' || c == L'_')
            words.emplace_back();
        else
            words.back() += c;
    std::erase(words, std::wstring());
    return words;
}

// The words in lines no wider than width; empty when a word alone is wider.
std::vector<std::wstring> WrapWords(const std::vector<std::wstring>& words,
                                    const Vorn::Platform::FontFace& face, int width)
{
    std::vector<std::wstring> lines;
    for (const std::wstring& word : words)
    {
        if (face.MeasureText(word) > width)
            return {};
        if (!lines.empty() && face.MeasureText(lines.back() + L" " + word) <= width)
            lines.back() += L" " + word;
        else
            lines.push_back(word);
    }
    return lines;
}

// Up-pointing triangle test for a triangle pointing the named way.
bool InRing(double u, double v)
{
    const double r = std::hypot(u, v);
    return r <= 1 && r >= 0.55;
}

bool InsideTriangle(const std::string& shape, double u, double v)
{
    if (shape == "triangle_down")
        v = -v;
    else if (shape == "triangle_left")
        std::swap(u, v);
    else if (shape == "triangle_right")
        u = -u, std::swap(u, v);
    return v >= -1 && v <= 1 && std::fabs(u) <= (v + 1) / 2;
}

} // namespace

uint32_t ColourOf(const std::string& name)
{
    const double hue = (Hash(name) % 360) / 60.0;
    const double x = 1 - std::fabs(std::fmod(hue, 2) - 1);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue))
    {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    auto channel = [](double v) { return static_cast<uint32_t>(40 + v * 200); };
    return 0xFF000000 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

uint32_t Darker(uint32_t argb)
{
    return (argb & 0xFF000000) | ((argb >> 2) & 0x003F3F3F);
}

Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}

Canvas::~Canvas() = default;

void Canvas::Set(int x, int y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < width && y < height)
        pixels[Index(x, y)] = argb;
}

void Canvas::FillGradient(uint32_t top, uint32_t bottom)
{
    for (int y = 0; y < height; ++y)
    {
        const uint32_t colour = Mix(top, bottom, height > 1 ? y / double(height - 1) : 0);
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(Index(0, y)), width, colour);
    }
}

void Canvas::FillRect(int x, int y, int w, int h, uint32_t argb)
{
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i)
            pixels[Index(i, j)] = argb;
}

void Canvas::Paste(const Canvas& other, int x, int y)
{
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i)
            if ((other.At(i, j) >> 24) != 0)
                Set(x + i, y + j, other.At(i, j));
}

Canvas::ShapeTest Canvas::ShapeOf(const std::string& shape) const
{
    // u, v run from -1 to 1 across the shape's box.
    using Test = bool (*)(const Canvas& canvas, double u, double v);
    static const std::map<std::string, Test> kShapes = {
        {"disc", [](const Canvas&, double u, double v) { return std::hypot(u, v) <= 1; }},
        {"ring", [](const Canvas&, double u, double v) { return InRing(u, v); }},
        // A ring drawn round something, whose middle stays clear of it.
        {"halo", [](const Canvas&, double u, double v) { return InRing(u, v); }},
        // A border with a clear middle, for text drawn through it.
        {"frame", [](const Canvas&, double u, double v)
         { return std::fabs(u) >= 0.94 || std::fabs(v) >= 0.85; }},
        // A box whose left eighth stays clear, for icons drawn under it.
        {"panel",
         [](const Canvas&, double u, double v) { return u >= -0.75 && std::fabs(v) <= 1; }},
        {"diamond",
         [](const Canvas&, double u, double v) { return std::fabs(u) + std::fabs(v) <= 1; }},
        // Pointing up-left, its tip at the centre of the canvas.
        {"arrow", [](const Canvas&, double u, double v)
         { return u >= 0 && v >= 0 && (u + v <= 1 || (std::fabs(u - v) < 0.25 && u + v <= 1.8)); }},
        {"slash", [](const Canvas& canvas, double u, double v)
         { return std::fabs(u) <= 1 && std::fabs(v) <= 1 && canvas.InBand(true, u, v); }},
        {"backslash", [](const Canvas& canvas, double u, double v)
         { return std::fabs(u) <= 1 && std::fabs(v) <= 1 && canvas.InBand(false, u, v); }},
        {"rise", [](const Canvas& canvas, double u, double v)
         { return std::fabs(u) <= 1 && std::fabs(v) <= 1 && canvas.OnDiagonal(true, u, v); }},
        {"paperclip",
         [](const Canvas& canvas, double u, double v) { return canvas.OnClipWire(u, v); }},
        {"fall", [](const Canvas& canvas, double u, double v)
         { return std::fabs(u) <= 1 && std::fabs(v) <= 1 && canvas.OnDiagonal(false, u, v); }},
        {"star",
         [](const Canvas&, double u, double v)
         {
             const double edge =
                 0.55 + 0.45 * std::fabs(std::cos(2.5 * std::atan2(v, u) + M_PI / 2));
             return std::hypot(u, v) <= edge;
         }},
    };
    if (shape.starts_with("triangle"))
        return [shape](double u, double v) { return InsideTriangle(shape, u, v); };
    const auto known = kShapes.find(shape);
    if (known == kShapes.end()) // a box
        return [](double u, double v) { return std::fabs(u) <= 1 && std::fabs(v) <= 1; };
    return [this, test = known->second](double u, double v) { return test(*this, u, v); };
}

bool Canvas::InBand(bool rising, double u, double v) const
{
    // The band's middle line joins the centres of the 40 x 40 squares in two opposite corners.
    constexpr double kCornerInset = 20, kHalfWidth = 14;
    const double ax = -width / 2.0 + kCornerInset, bx = width / 2.0 - kCornerInset;
    const double ay = (rising ? 1 : -1) * (height / 2.0 - kCornerInset), by = -ay;
    const double px = u * width / 2.0, py = v * height / 2.0;
    const double dx = bx - ax, dy = by - ay;
    const double length = std::hypot(dx, dy);
    return length > 0 && std::fabs((px - ax) * dy - (py - ay) * dx) / length <= kHalfWidth;
}

bool Canvas::OnDiagonal(bool rising, double u, double v) const
{
    constexpr double kHalfWidth = 4;
    const double px = u * width / 2.0, py = v * height / 2.0;
    const double dx = width, dy = rising ? -height : height;
    return std::fabs(px * dy - py * dx) / std::hypot(dx, dy) <= kHalfWidth;
}

void Canvas::FillShape(const std::string& shape, uint32_t argb, int outlineWidth)
{
    const double margin = 1;
    const double hw = (width - 2 * margin) / 2.0;
    const double hh = (height - 2 * margin) / 2.0;
    const double inner = std::max(1.0 - outlineWidth / std::min(hw, hh), 0.0);
    const uint32_t outline = Darker(argb) | 0xFF000000;
    const ShapeTest inside = ShapeOf(shape);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double u = (x + 0.5 - width / 2.0) / hw;
            const double v = (y + 0.5 - height / 2.0) / hh;
            if (!inside(u, v))
                continue;
            // The arrow's tip is the centre the others shrink toward: its edge is where the
            // shape ends within the outline's width.
            const bool edge = shape == "arrow" ? NearEdge(inside, x, y, outlineWidth, hw, hh)
                                               : !inside(u / inner, v / inner);
            pixels[Index(x, y)] = edge ? outline : argb;
        }
    // The centre pixel is the object's guaranteed hit point; a frame's middle stays clear for
    // what is drawn through it, a paper clip's for what it holds, a halo's for what it rings.
    if (shape != "frame" && shape != "paperclip" && shape != "halo")
        Set(width / 2, height / 2, argb | 0xFF000000);
}

bool Canvas::OnClipWire(double u, double v) const
{
    const double hw = (width - 2) / 2.0, hh = (height - 2) / 2.0;
    const double x = u * hw, y = v * hh;
    const double wire = std::max(1.2, hw * 0.08);
    // How far the point lies off the rim of a loop: a straight stretch between two half circles
    // of that radius, centred from top to bottom.
    const auto offLoop = [&](double radius, double top, double bottom)
    { return std::fabs(std::hypot(x, y - std::clamp(y, top, bottom)) - radius); };
    const double outer = hw - wire, inner = outer / 2;
    const double top = -hh + wire + outer, bottom = hh - wire - outer;
    return offLoop(outer, top, bottom) <= wire || offLoop(inner, top, bottom * 0.4) <= wire;
}

bool Canvas::NearEdge(const ShapeTest& inside, int x, int y, int reach, double hw, double hh) const
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (!inside((x + dx + 0.5 - width / 2.0) / hw, (y + dy + 0.5 - height / 2.0) / hh))
                return true;
    return false;
}

Box Canvas::LabelRoom(const std::string& shape, int outlineWidth, int blockHeight) const
{
    const double hw = (width - 2) / 2.0, hh = (height - 2) / 2.0;
    const int inset = outlineWidth + 2;
    const LabelSpan span = SpanInside(shape, (blockHeight / 2.0 + inset) / hh);
    const int halfWidth = static_cast<int>(span.halfWidth * hw) - inset;
    if (halfWidth <= 0 || blockHeight + 2 * inset > height)
        return {};
    const int cx = static_cast<int>(std::lround(width / 2.0 + span.u * hw));
    const int cy = static_cast<int>(std::lround(height / 2.0 + span.v * (hh - inset)));
    const int top = std::clamp(cy - blockHeight / 2, inset, height - inset - blockHeight);
    return {cx - halfWidth, top, 2 * halfWidth, blockHeight};
}

std::optional<DrawnLabel> Canvas::DrawFittedLabel(const std::wstring& text, const RoomFor& roomFor,
                                                  int maxSize, uint32_t behind)
{
    const std::vector<std::wstring> words = Words(text);
    if (words.empty())
        return std::nullopt;
    const uint32_t rgb =
        Vorn::ContrastRatio(0xFFFFFF, behind) >= Vorn::ContrastRatio(0, behind) ? 0xFFFFFF : 0;
    for (int size = maxSize; size >= kSmallestType; --size)
    {
        auto face = Vorn::Platform::FontFace::Open("DejaVu Sans", size, true, false, false);
        if (!face)
            return std::nullopt;
        // Fewer lines first: each try wraps into the room one more line gives.
        for (size_t count = 1; count <= words.size(); ++count)
        {
            const int blockHeight = static_cast<int>(count) * face->Height();
            const Box room = roomFor(blockHeight);
            const std::vector<std::wstring> lines =
                WrapWords(words, *face, room.width - 2 * kInkMargin);
            if (room.width <= 0 || lines.empty() || lines.size() > count)
                continue;
            return DrawLines(lines, *face, room, rgb, behind);
        }
    }
    return std::nullopt;
}

DrawnLabel Canvas::DrawLines(const std::vector<std::wstring>& lines,
                             const Vorn::Platform::FontFace& face, const Box& room, uint32_t rgb,
                             uint32_t behind)
{
    const int blockHeight = static_cast<int>(lines.size()) * face.Height();
    DrawnLabel drawn{
        {room.x + room.width, room.y + (room.height - blockHeight) / 2, 0, blockHeight}, rgb};
    std::vector<int> lefts;
    for (const std::wstring& line : lines)
    {
        const int lineWidth = face.MeasureText(line);
        lefts.push_back(room.x + (room.width - lineWidth) / 2);
        drawn.box.x = std::min(drawn.box.x, lefts.back());
        drawn.box.width = std::max(drawn.box.width, lineWidth);
    }
    // On a middle tone a plate leaning away from the text's colour keeps it readable.
    if (Vorn::ContrastRatio(rgb, behind) < kPlateBelow)
        FillRect(drawn.box.x - kPlateMargin, drawn.box.y - kPlateMargin,
                 drawn.box.width + 2 * kPlateMargin, drawn.box.height + 2 * kPlateMargin,
                 Mix(behind, rgb ? 0 : 0xFFFFFF, 0.6));
    const Vorn::Platform::PixelBuffer buffer{pixels.data(), width, height, width};
    for (size_t i = 0; i < lines.size(); ++i)
        face.DrawText(buffer, {0, 0, width, height}, lefts[i],
                      drawn.box.y + static_cast<int>(i) * face.Height(), lines[i], rgb);
    // Glyphs may reach a little past their advance ("j" to the left).
    drawn.box.x -= kInkMargin;
    drawn.box.width += 2 * kInkMargin;
    return drawn;
}

void Canvas::ScaleAlpha(int alpha)
{
    for (uint32_t& p : pixels)
        p = (p & 0x00FFFFFF) | (((p >> 24) * static_cast<uint32_t>(alpha) / 255) << 24);
}

void Canvas::ScaleAlphaOutside(int alpha, const Box& keep)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (x >= keep.x && x < keep.x + keep.width && y >= keep.y && y < keep.y + keep.height)
                continue;
            uint32_t& p = pixels[Index(x, y)];
            p = (p & 0x00FFFFFF) | (((p >> 24) * static_cast<uint32_t>(alpha) / 255) << 24);
        }
}

std::unique_ptr<ImageLib::Image> Canvas::ToImage() const
{
    auto image = ImageLib::Image::Create(width, height);
    if (image)
        std::memcpy(image->GetBits(), pixels.data(), pixels.size() * sizeof(uint32_t));
    return image;
}

bool Canvas::WritePng(const std::string& path) const
{
    const auto image = ToImage();
    return image && ImageLib::WritePng(path, *image);
}

bool Canvas::WriteJpeg(const std::string& path) const
{
    const auto image = ToImage();
    return image && ImageLib::WriteJpeg(path, *image);
}

} // namespace DataGen
