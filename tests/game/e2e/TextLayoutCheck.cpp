/*
 * Records the texts drawn during a frame with their boxes and ink, and judges at the frame's end
 * those that have stood still long enough. FrameBegins names the screen, the pair TextDrawing and
 * TextDrawn compares pixels before and after a text, and FrameEnds reads the finished screen. What
 * FrameEnds keeps of one frame is the measure of rest for the next, so the callbacks must come in
 * that order. Problems gather as lines of text, each held once.
 */
#include "TextLayoutCheck.h"

#include "GameDriver.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <limits>
#include <map>

namespace VornTest
{

namespace
{

// A text is at rest once it has stood at its place for the updates of a fifth of a second; it
// is covered when more than this share of its ink has changed, once the cover has stood still
// as long.
constexpr int kLayoutRestUpdates = 20;
// Kept as a divisor so that the test stays in whole numbers: with 128 ink pixels, 25 changed pass
// (125) and 26 do not (130).
constexpr size_t kCoveredShareDivisor = 5;

bool IsEmpty(const Vorn::Rect& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

// Right and bottom edges are exclusive, so a box that ends exactly at the outer edge is still
// inside.
bool Inside(const Vorn::Rect& inner, const Vorn::Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Boxes that only touch do not overlap: lines at y 12 and y 22, each 10 high, share no row.
bool Overlap(const Vorn::Rect& a, const Vorn::Rect& b)
{
    return !IsEmpty(a.Intersection(b));
}

// The smallest rectangle holding both.
Vorn::Rect Join(const Vorn::Rect& a, const Vorn::Rect& b)
{
    // An empty rectangle adds nothing. A new text starts with an empty clip, and joining it must
    // give the first real clip rather than one stretched to the origin.
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    const int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int32_t right = std::max(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

std::string Describe(const std::wstring& text, const Vorn::Rect& box)
{
    return "\"" + Vorn::Platform::WideToUtf8(text) + "\" (" + std::to_string(box.x) + ", " +
           std::to_string(box.y) + ", " + std::to_string(box.width) + " x " +
           std::to_string(box.height) + ")";
}

} // namespace

// The observer registered here is a plain pointer to this object, so it has to stay at its address
// until the destructor takes it out.
TextLayoutCheck::TextLayoutCheck(std::function<std::string()> whereNow,
                                 std::function<bool()> countsNow, std::function<int()> momentNow)
    : where(std::move(whereNow)), counts(std::move(countsNow)), moment(std::move(momentNow))
{
    Vorn::DrawObserver::Install(this);
}

TextLayoutCheck::~TextLayoutCheck()
{
    // Another observer may have been installed since; it must stay in place.
    if (Vorn::DrawObserver::Installed() == this)
        Vorn::DrawObserver::Install(nullptr);
}

// Does no bounds check of its own: the area must lie inside the screen, which the callers ensure
// by intersecting it first. On failure the values are left empty.
bool TextLayoutCheck::Read(const Vorn::Rect& area, std::vector<uint32_t>& values) const
{
    values.clear();
    if (auto* memory = dynamic_cast<Vorn::MemoryImage*>(screen); memory && memory->bits)
    {
        for (int32_t y = area.y; y < area.y + area.height; ++y)
        {
            const uint32_t* row = memory->bits.get() + size_t(y) * memory->width;
            values.insert(values.end(), row + area.x, row + area.x + area.width);
        }
        return true;
    }
    // The software screen keeps its pixels on a display surface.
    auto* surface = dynamic_cast<Vorn::DDImage*>(screen);
    if (!surface || !surface->surface || surface->Is3DScreenImage() || !surface->LockSurface())
        return false;
    const Vorn::Platform::SurfaceDesc& desc = surface->lockedDesc;
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        // The pitch is counted in bytes, so the row is found on a byte pointer before it is read
        // as 16 or 32 bit pixels.
        const uint8_t* row = desc.bits + ptrdiff_t(y) * desc.pitch;
        for (int32_t x = area.x; x < area.x + area.width; ++x)
            values.push_back(desc.format.bitCount == 16
                                 ? reinterpret_cast<const uint16_t*>(row)[x]
                                 : reinterpret_cast<const uint32_t*>(row)[x]);
    }
    surface->UnlockSurface();
    return true;
}

void TextLayoutCheck::FrameBegins(Vorn::Image& image)
{
    screen = &image;
    texts.clear();
    last = 0;
    layers.clear();
}

void TextLayoutCheck::LayerBegins(bool behindModalLayer)
{
    layers.push_back(behindModalLayer);
    // An index equal to the count means no last text, so a drawing in the new layer cannot be
    // joined to a line begun outside it.
    last = texts.size();
}

void TextLayoutCheck::LayerEnds()
{
    if (!layers.empty())
        layers.pop_back();
    last = texts.size();
}

void TextLayoutCheck::TextDrawing(const Vorn::Graphics& graphics, const std::wstring& text,
                                  int32_t x, int32_t y)
{
    pending = {};
    // Texts drawn into other images are not on the screen yet and are left out.
    if (graphics.destination != screen || !screen || !graphics.font)
        return;
    // The y given is the baseline: with an ascent of 8, a text drawn at 20 has its box start at
    // 12.
    const Vorn::Rect box(graphics.TranslatedX(x), graphics.TranslatedY(y) - graphics.font->Ascent(),
                         graphics.font->MeasureText(text), graphics.font->Height());
    // Limited to the clip and the screen, both because nothing else can change and because Read
    // needs an area inside the screen.
    pending = box.Intersection(graphics.clip).Intersection({0, 0, screen->width, screen->height});
    if (IsEmpty(pending) || !Read(pending, before))
        pending = {};
}

size_t TextLayoutCheck::SameText(const std::wstring& text, const Vorn::Rect& box) const
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].text == text && texts[i].box == box)
            return i;
    return texts.size();
}

void TextLayoutCheck::TextDrawn(const Vorn::Graphics& graphics, const std::wstring& text, int32_t x,
                                int32_t y)
{
    // A text with no letters or full transparency leaves nothing to see, so it gets no record, not
    // even a box.
    if (graphics.destination != screen || !screen || !graphics.font || text.empty() ||
        graphics.color.alpha == 0)
        return;
    Vorn::Font& font = *graphics.font;
    const Vorn::Rect box(graphics.TranslatedX(x), graphics.TranslatedY(y) - font.Ascent(),
                         font.MeasureText(text), font.Height());
    // A repeat at the same box is looked for first; only then may the drawing continue the last
    // one. For example "on" at x 10, 12 wide, followed by "ce" at x 22 on the same line becomes
    // "once", 24 wide.
    size_t index = SameText(text, box);
    if (index == texts.size() && last < texts.size() && texts[last].box.y == box.y &&
        texts[last].box.height == box.height && texts[last].box.x + texts[last].box.width == box.x)
    {
        index = last;
        texts[index].text += text;
        texts[index].box = Join(texts[index].box, box);
    }
    if (index == texts.size())
        texts.push_back({text, box, {}, !layers.empty() && layers.back(), {}, {}});
    // The pointer holds because nothing is added to the list of texts after this.
    Text* into = &texts[index];
    into->clip = Join(into->clip, graphics.clip);
    // One entry for each drawing, so a later frame is alike only if the same colours come in the
    // same order.
    into->colors.push_back(graphics.color);
    last = index;
    // The ink: what this drawing changed. Ink of the text drawn over again shows as it is now.
    std::vector<uint32_t>& after = readBuffer;
    // Without pixels the text stays recorded with its box, and only its place can be judged.
    if (IsEmpty(pending) || !Read(pending, after) || after.size() != before.size())
        return;
    const auto at = [&](int32_t column, int32_t row)
    { return size_t(row - pending.y) * pending.width + (column - pending.x); };
    // Without this, a text drawn again over a selection bar would seem covered: its first ink
    // would still hold the colours from before the bar.
    for (Ink& ink : into->ink)
        if (pending.Contains(ink.x, ink.y))
            ink.pixel = after[at(ink.x, ink.y)];
    for (int32_t row = pending.y; row < pending.y + pending.height; ++row)
        for (int32_t column = pending.x; column < pending.x + pending.width; ++column)
            if (after[at(column, row)] != before[at(column, row)])
                into->ink.push_back({column, row, after[at(column, row)]});
}

// Holds every ink pixel of the text, since each was found within its box and the screen; InkNow
// relies on that for its indices.
Vorn::Rect TextLayoutCheck::InkArea(const Text& text) const
{
    return text.box.Intersection({0, 0, screen->width, screen->height});
}

void TextLayoutCheck::FrameEnds(Vorn::Image&)
{
    const int now = moment();
    // A repeated frame is dropped before it touches the history, so it neither breaks a text's
    // rest nor counts towards it.
    if (now == lastMoment)
    {
        texts.clear();
        last = 0;
        return;
    }
    lastMoment = now;
    const Vorn::Rect whole(0, 0, screen ? screen->width : 0, screen ? screen->height : 0);
    const bool checked = counts();
    std::map<Key, Shown> seen;
    std::vector<const Text*> resting;
    for (const Text& text : texts)
    {
        if (!Overlap(text.box, whole))
            continue;
        const Key key{text.text, Place(text.box)};
        // Starts as if the text had just appeared; the times below are carried over from the frame
        // before where nothing has changed.
        Shown& shown = seen[key] = {InkNow(text), now, now, text.colors};
        const auto before = shownBefore.find(key);
        // The key holds the exact box, so a text that moved by one pixel counts as new here and
        // its rest starts over.
        if (before == shownBefore.end())
        {
            if (checked)
                CheckMoving(text);
            continue;
        }
        // Place and ink are timed apart: a thing flying over a text restarts the time of its ink
        // but not that of its place.
        if (before->second.colors == shown.colors)
            shown.placed = before->second.placed;
        if (before->second.ink == shown.ink)
            shown.since = before->second.since;
        // With a frame every 4 updates, a text first seen at update 4 is judged from update 24,
        // the sixth frame. Frames that do not count still build up rest.
        if (!checked || now - shown.placed < kLayoutRestUpdates)
            continue;
        if (!text.behind)
            resting.push_back(&text);
        Check(text, shown);
        // A text without ink has had its box checked but does not count as checked, so Findings
        // can tell that no pixels were seen.
        if (!shown.ink.empty())
            ++textsChecked[text.text];
    }
    for (size_t i = 0; i < resting.size(); ++i)
        for (size_t j = i + 1; j < resting.size(); ++j)
            if (Overlap(resting[i]->box, resting[j]->box))
                Report(Describe(resting[i]->text, resting[i]->box) + " and " +
                       Describe(resting[j]->text, resting[j]->box) + " overlap");
    // Replaces the whole history, so a text missing from a single frame begins its rest anew.
    shownBefore = std::move(seen);
    texts.clear();
    last = 0;
}

// The values come in the order of the text's ink, so Check can compare them one by one. An empty
// result stands for no ink or an unreadable screen.
std::vector<uint32_t> TextLayoutCheck::InkNow(const Text& text) const
{
    std::vector<uint32_t>& values = readBuffer;
    std::vector<uint32_t> ink;
    const Vorn::Rect area = InkArea(text);
    if (text.ink.empty() || !Read(area, values))
        return ink;
    ink.reserve(text.ink.size());
    for (const Ink& pixel : text.ink)
        ink.push_back(values[size_t(pixel.y - area.y) * area.width + (pixel.x - area.x)]);
    return ink;
}

void TextLayoutCheck::Check(const Text& text, const Shown& shown)
{
    const Vorn::Rect whole(0, 0, screen->width, screen->height);
    // The screen comes first: a text that runs off it is not reported for its clip as well.
    if (!Inside(text.box, whole))
        ReportOffScreen(text);
    else if (!Inside(text.box, text.clip))
        Report(Describe(text.text, text.box) + " is cut by its clip (" +
               std::to_string(text.clip.x) + ", " + std::to_string(text.clip.y) + ", " +
               std::to_string(text.clip.width) + " x " + std::to_string(text.clip.height) + ")");
    // Under the modal dialog a text is covered on purpose: only its place counts.
    const std::vector<uint32_t>& ink = shown.ink;
    // Differing sizes mean the screen could not be read. The last term waits for the cover itself
    // to stand still; lastMoment is already this frame's update.
    if (text.behind || ink.size() != text.ink.size() ||
        lastMoment - shown.since < kLayoutRestUpdates)
        return;
    size_t changed = 0;
    for (size_t i = 0; i < ink.size(); ++i)
        changed += ink[i] != text.ink[i].pixel;
    if (changed * kCoveredShareDivisor > ink.size())
        Report(Describe(text.text, text.box) + " is covered by a later drawing");
}

void TextLayoutCheck::CheckMoving(const Text& text)
{
    const Vorn::Rect& box = text.box;
    const bool acrossX = box.x < 0 || box.x + box.width > screen->width;
    const bool acrossY = box.y < 0 || box.y + box.height > screen->height;
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    // The map sorts by string and then by place, so the smallest possible place leads to the
    // string's first entry and the loop walks all its places in the frame before.
    for (auto it = shownBefore.lower_bound({text.text, {least, least, least, least}});
         it != shownBefore.end() && it->first.first == text.text; ++it)
    {
        const auto [x, y, width, height] = it->first.second;
        if (it->second.colors != text.colors)
            continue;
        // Sticking out sideways while moving only up or down will not mend itself, so it is
        // reported at once. A text sliding in from the left keeps its y and changes its x, and is
        // left alone.
        if ((acrossX && x == box.x && width == box.width && y != box.y) ||
            (acrossY && y == box.y && height == box.height && x != box.x))
            return ReportOffScreen(text);
    }
}

void TextLayoutCheck::ReportOffScreen(const Text& text)
{
    // Once for each string wherever it stands, or a moving text would give a new line for each
    // position.
    if (offScreen.insert(text.text).second)
        Report(Describe(text.text, text.box) + " runs off the screen");
}

std::vector<std::string> TextLayoutCheck::Findings() const
{
    std::vector<std::string> findings = problems;
    if (textsChecked.empty())
        findings.push_back(kNothingChecked);
    return findings;
}

// Null when no observer is installed or the installed one is of another type.
const TextLayoutCheck* TextLayoutCheck::Watching()
{
    return dynamic_cast<const TextLayoutCheck*>(Vorn::DrawObserver::Installed());
}

void TextLayoutCheck::Report(const std::string& problem)
{
    // The place is part of the line, so the same problem at another place is reported again.
    const std::string line = where() + ": " + problem;
    if (reported.insert(line).second)
        problems.push_back(line);
}

// The three functions keep a reference to the driver, which must outlive the check.
std::unique_ptr<TextLayoutCheck> WatchTextLayout(const GameDriver& driver)
{
    return std::make_unique<TextLayoutCheck>([&driver] { return driver.Probe().LevelPath(); },
                                             [&driver] { return driver.Probe().BoardShown(); },
                                             [&driver] { return driver.Updates(); });
}

} // namespace VornTest
