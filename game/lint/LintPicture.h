#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn
{

// A picture's pixels (0xAARRGGBB, rows from the top) as the lint reads them; empty when it
// does not load. Copies share the pixels (the lint hands the same pictures to many rules).
struct LintPicture
{
    // A colour's red, green and blue, each 0 to 255.
    using Rgb = std::array<double, 3>;

    // Alpha from which a pixel counts as seen.
    static constexpr uint32_t kSeenAlpha = 128;

    // By its path, with or without the extension; read once a lint run (see LintFiles).
    static LintPicture Load(const std::string& path);
    // Read from the file, every time.
    static LintPicture Read(const std::string& path);
    // The path without its extension, as pictures are named.
    static std::string WithoutExtension(const std::string& path);
    // How many characters of the path WithoutExtension keeps.
    static size_t StemLength(std::string_view path);
    // How far apart two colours lie (the distance of their red, green and blue); of 0xRRGGBB
    // values, alpha aside.
    static double ColourDistance(const Rgb& a, const Rgb& b);
    static double ColourDistance(uint32_t a, uint32_t b);

    LintPicture() = default;
    // width * height pixels, rows from the top.
    LintPicture(int width, int height, std::vector<uint32_t> argb);

    bool Empty() const { return count == 0; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t At(int x, int y) const { return argb.get()[static_cast<size_t>(y) * width + x]; }
    bool Seen(int x, int y) const { return Inside(x, y) && At(x, y) >> 24 >= kSeenAlpha; }
    // The pixels to change in place; pixels shared with a copy are copied first.
    uint32_t* Bits();

    int width = 0, height = 0;

private:
    // The pixels, kept alive by whatever holds them (a vector, or the decoded picture).
    std::shared_ptr<uint32_t> argb;
    size_t count = 0;
};

} // namespace Vorn
