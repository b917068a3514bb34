#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VornTest
{

class GameDriver;

// A picture of the screen kept for a person to look at. It is taken once the screen has
// settled (no fade darkens it), and it must show something: a picture nearly all of one colour
// (a black frame, a fade, an empty board) is written all the same and reported.
class ReviewPicture
{
public:
    // Updates at most this many for the fades to end.
    static constexpr int kSettleUpdates = 3000;

    // Lets the screen settle; with a folder given, writes it there as name.png. "" or what is
    // wrong: the screen stays faded, cannot be read or written, or shows next to nothing.
    static std::string Take(GameDriver& driver, const std::string& folder, const std::string& name);

    // Why a frame of these 0xAARRGGBB pixels shows next to nothing ("" when it shows
    // something): fewer than one pixel in kShownShareDivisor differs visibly from the commonest
    // colour.
    static std::string Plainness(const std::vector<uint32_t>& argb);
    static constexpr size_t kShownShareDivisor = 500;
};

} // namespace VornTest
