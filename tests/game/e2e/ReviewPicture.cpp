/*
 * Saves the game's current screen as a PNG for a person to look at and reports a problem as text,
 * with an empty result meaning success. Take waits for fades to end, reads the pixels, writes the
 * file and then has Plainness judge whether the picture is almost a single colour.
 */
#include "ReviewPicture.h"

#include "GameDriver.h"
#include "ScreenCheckSteps.h"

#include "framework/core/Strings.h"
#include "framework/resources/Image.h"
#include "framework/resources/ImageLib.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace VornTest
{

std::string ReviewPicture::Take(GameDriver& driver, const std::string& folder,
                                const std::string& name)
{
    // The wait comes before the folder test, so the game runs the same updates whether or not
    // pictures are being saved.
    if (!driver.UpdateUntil([&] { return driver.Probe().FadesOver(); }, kSettleUpdates))
        return "the screen is still faded after " + std::to_string(kSettleUpdates) + " updates";
    if (folder.empty())
        return "";
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!driver.ScreenPixels(pixels, width, height))
        return "the screen cannot be read (the software screen is off)";
    const std::string path = folder + "/" + name + ".png";
    std::error_code error;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(folder, error);
    const auto picture = ImageLib::Image::Create(width, height);
    if (!picture)
        return "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height);
    std::copy(pixels.begin(), pixels.end(), picture->GetBits());
    if (!ImageLib::WritePng(path, *picture))
        return "cannot write " + path;
    // Checked after writing, so a picture reported as plain is still on disk to be looked at.
    const std::string plain = Plainness(pixels);
    return plain.empty() ? "" : path + " " + plain;
}

std::string ReviewPicture::Plainness(const std::vector<uint32_t>& argb)
{
    std::unordered_map<uint32_t, size_t> counts;
    // The mask drops alpha, so pixels of the same colour but different opacity count as one.
    for (uint32_t pixel : argb)
        ++counts[pixel & 0xFFFFFF];
    const auto commonest =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (commonest == counts.end())
        return "has no pixels";
    const size_t shown =
        std::count_if(argb.begin(), argb.end(),
                      [&](uint32_t pixel)
                      {
                          return ScreenCheckSteps::Difference(pixel, commonest->first) >=
                                 ScreenCheckSteps::kVisibleDifference;
                      });
    // Multiplying avoids the rounding of an integer division. With a divisor of 100, for instance,
    // 1000 pixels would need at least 10 that differ visibly.
    if (shown * kShownShareDivisor >= argb.size())
        return "";
    return Vorn::FormatString("is nearly all #%06X: %zu of %zu pixels differ visibly from it",
                              commonest->first, shown, argb.size());
}

} // namespace VornTest
