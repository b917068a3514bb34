#pragma once

#include "framework/core/Color.h"
#include "framework/core/Rect.h"
#include "framework/graphics/DrawObserver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Vorn
{
class Image;
}

namespace VornTest
{

class GameDriver;

// The rule that no text on screen is hidden, clipped or overprinted, checked on every frame
// drawn while it is installed. Each text a drawing context draws onto the screen is recorded
// with its line box (its advance wide, the font's height high) and its ink (the pixels its
// drawing changed). Pieces of one line drawn one after the other (a typed text, colour runs)
// are one text; a text drawn again at the same place (a selection over it) is the same text.
// Once a text is at rest, drawn the same at the same place for a fifth of a second (a sliding
// panel, scrolling credits, a text being typed, a tooltip fading or a dialog zooming open is
// looked at once it stands still): its box lies inside the screen and inside the clip it was drawn
// with; no later drawing of its frame has changed more than a fifth of its ink (it still reads in
// the presented frame), unless that cover is gone or changed within a fifth of a second (a spark, a
// thing flying past or landing); and no two boxes overlap. A text that moves along one axis
// only, drawn alike, must lie inside the screen across that axis at once. The texts of the widgets
// under the modal dialog on top (a board's help panel under a close-up) are looked at for their
// place only: the dialog covers them on purpose. Left out: texts wholly off the screen (a part slid
// out of view) and the frames the counting predicate refuses (a board fading in from black). The
// ink needs a software screen; without one only the boxes count.
class TextLayoutCheck : public Vorn::DrawObserver
{
public:
    // where: the place a problem is reported at; counts: whether the frame now drawn is checked;
    // moment: the game's update count (a frame drawn again without an update between shows
    // nothing new and is left out).
    TextLayoutCheck(std::function<std::string()> where, std::function<bool()> counts,
                    std::function<int()> moment);
    ~TextLayoutCheck() override;
    TextLayoutCheck(const TextLayoutCheck&) = delete;
    TextLayoutCheck& operator=(const TextLayoutCheck&) = delete;

    // Each problem once, in the order found.
    const std::vector<std::string>& Problems() const { return problems; }
    // The texts checked so far: at rest on a counted frame, with their ink read from the screen;
    // each with the number of frames it was checked on.
    const std::map<std::wstring, int>& TextsChecked() const { return textsChecked; }
    // The problems, and kNothingChecked when no text was checked: a run that shows no text at
    // rest, or a screen whose pixels the check cannot read, proves nothing.
    std::vector<std::string> Findings() const;
    static constexpr const char* kNothingChecked = "no text on the screen was checked";
    // The check now installed, if any.
    static const TextLayoutCheck* Watching();

    void FrameBegins(Vorn::Image& screen) override;
    void LayerBegins(bool behindModalLayer) override;
    void LayerEnds() override;
    void TextDrawing(const Vorn::Graphics& graphics, const std::wstring& text, int32_t x,
                     int32_t y) override;
    void TextDrawn(const Vorn::Graphics& graphics, const std::wstring& text, int32_t x,
                   int32_t y) override;
    void FrameEnds(Vorn::Image& screen) override;

private:
    struct Ink
    {
        int32_t x = 0, y = 0; // on the screen
        uint32_t pixel = 0;   // as the text left it, in the screen's own format
    };
    struct Text
    {
        std::wstring text;
        Vorn::Rect box;  // screen pixels
        Vorn::Rect clip; // the clips it was drawn with, joined
        bool behind = false;
        std::vector<Ink> ink;
        std::vector<Vorn::Color> colors; // of its drawings, in turn
    };

    // The screen's pixel values in the area (on the screen), row by row, in the screen's own
    // format; false when the screen cannot be read without changing it.
    bool Read(const Vorn::Rect& area, std::vector<uint32_t>& values) const;
    // The index of the text drawn before with that string and box; none: the count of texts.
    size_t SameText(const std::wstring& text, const Vorn::Rect& box) const;
    using Key = std::pair<std::wstring, std::tuple<int32_t, int32_t, int32_t, int32_t>>;

    // A text as a frame ended: its ink pixels as shown, the update since which they have shown
    // so, and the update since which the text has stood at its place drawn alike (a text fading
    // in or out is not at rest).
    struct Shown
    {
        std::vector<uint32_t> ink;
        int since = 0;
        int placed = 0;
        std::vector<Vorn::Color> colors;
    };

    void Check(const Text& text, const Shown& shown);
    // A text moving along one axis only (a panel sliding in, credits scrolling) is looked at
    // across it at once: it may be gone before it rests.
    void CheckMoving(const Text& text);
    void ReportOffScreen(const Text& text);
    // The text's ink pixels as the screen shows them now (none when it cannot be read).
    std::vector<uint32_t> InkNow(const Text& text) const;
    // The part of the screen a text's ink lies in.
    Vorn::Rect InkArea(const Text& text) const;
    static std::tuple<int32_t, int32_t, int32_t, int32_t> Place(const Vorn::Rect& box)
    {
        return {box.x, box.y, box.width, box.height};
    }
    void Report(const std::string& problem);

    std::function<std::string()> where;
    std::function<bool()> counts;
    std::function<int()> moment;
    int lastMoment = -1; // of the frame before
    Vorn::Image* screen = nullptr;
    std::vector<bool> layers; // open layers, the innermost last: whether behind the modal one
    std::vector<Text> texts;
    std::map<Key, Shown> shownBefore; // the texts of the frame before
    size_t last = 0;                  // the text the last drawing made or extended; none: the count
    Vorn::Rect pending;               // the part of the screen the text now drawn may change
    std::vector<uint32_t> before;
    mutable std::vector<uint32_t> readBuffer; // the screen as read last, kept for its room
    std::vector<std::string> problems;
    std::set<std::string> reported;
    std::set<std::wstring> offScreen; // the texts reported running off the screen
    std::map<std::wstring, int> textsChecked;
};

// The check on the driven game from now on: a problem is reported at the level it is seen on,
// and a frame counts once the board shows itself (faded in, past the load screen's logos).
// The ink needs the software screen: VORN_E2E_SCREENSHOTS set before the game starts.
std::unique_ptr<TextLayoutCheck> WatchTextLayout(const GameDriver& driver);

} // namespace VornTest
