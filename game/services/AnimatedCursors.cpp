/*
 * Loads the cursor pictures through a caller's loader and hands the one to show to a caller's
 * setter. Load fills the frame lists and sets first pictures; Update then moves the shared counter
 * and calls the setter only when the frame changes. The tables below drive both loading and the
 * path lists, so an entry added there reaches both.
 */
#include "game/services/AnimatedCursors.h"

#include "framework/core/Strings.h"
#include "game/services/GameGlobals.h"

#include <algorithm>
#include <iterator>

namespace Vorn
{

namespace
{

constexpr const char* kFolder = "images/interface/cursors/";

struct Series
{
    int cursor;
    const char* name;
    int frames;
};

// The single pictures, in the order they are set.
constexpr std::pair<int, const char*> kStill[] = {
    {AnimatedCursors::kHiddenPointer, "pointer_hide"},
    {AnimatedCursors::kAim, "aim"},
    {AnimatedCursors::kPointer, "pointer"},
};
// Loaded one series after another.
constexpr Series kSeries[] = {{6, "magnifier", 12}, {7, "interaction", 15}, {8, "hand", 16}};
// Loaded together, frame by frame.
constexpr Series kMoves[] = {
    {3, "move_down", 11}, {2, "move_up", 11}, {4, "move_left", 11}, {5, "move_right", 11}};
// The order in which the animated cursors get their first frame.
constexpr int kFirstFrameOrder[] = {6, 7, 8, 3, 4, 5, 2};

// The frame number is padded to four digits: frame 3 of "hand" gives
// images/interface/cursors/hand/hand0003.
std::string FramePath(const Series& series, int frame)
{
    return kFolder + std::string(series.name) + "/" + series.name + FormatString("%.4i", frame);
}

} // namespace

std::vector<std::string> AnimatedCursors::PicturePaths()
{
    std::vector<std::string> paths;
    AnimatedCursors scratch;
    // A dry run of Load on a scratch object: the loader notes the path and returns null, which
    // works because Load only stores the pointers and passes them on.
    scratch.Load(
        [&](const std::string& path) -> Image*
        {
            paths.push_back(path);
            return nullptr;
        },
        [](int, Image*) {});
    return paths;
}

std::vector<std::string> AnimatedCursors::PicturePaths(int cursor)
{
    std::vector<std::string> paths;
    for (const auto& [still, name] : kStill)
        if (still == cursor)
            paths.push_back(kFolder + std::string(name));
    const auto addFrames = [&](const Series& series)
    {
        if (series.cursor == cursor)
            for (int frame = 0; frame < series.frames; ++frame)
                paths.push_back(FramePath(series, frame));
    };
    std::for_each(std::begin(kSeries), std::end(kSeries), addFrames);
    std::for_each(std::begin(kMoves), std::end(kMoves), addFrames);
    return paths;
}

void AnimatedCursors::Load(const ImageLoader& load, const CursorSetter& set)
{
    for (const auto& [cursor, name] : kStill)
        set(cursor, load(kFolder + std::string(name)));
    for (const Series& series : kSeries)
        for (int frame = 0; frame < series.frames; ++frame)
            animations[series.cursor].frames.push_back(load(FramePath(series, frame)));
    // The first move's frame count serves for all four, so their counts in kMoves must stay equal.
    for (int frame = 0; frame < kMoves[0].frames; ++frame)
        for (const Series& series : kMoves)
            animations[series.cursor].frames.push_back(load(FramePath(series, frame)));
    // front() needs a frame, so each cursor listed here must have a series above.
    for (const int cursor : kFirstFrameOrder)
        set(cursor, animations[cursor].frames.front());
}

int AnimatedCursors::FrameCount(int cursor) const
{
    // The still cursors 0 and 1 have empty entries and give 0, as do numbers outside the array.
    return cursor >= 0 && cursor <= kLastAnimated
               ? static_cast<int>(animations[cursor].frames.size())
               : 0;
}

void AnimatedCursors::Update(int cursor, const CursorSetter& set)
{
    if (cursor == kPointer)
    {
        const float before = counter;
        if (gCursorPause > 0)
            gCursorPause -= gUpdateStep;
        else
            counter += 0.2f;
        if (before <= 0 && counter >= 0)
            gCursorPause = 10;
    }
    if (cursor == 8)
        counter += 0.16f;
    // This step adds to the ones above: the pointer gains 0.3 per update, or 0.1 during the pause,
    // cursor 8 gains 0.26, cursors 2 to 5 gain 0.16 and the others 0.1.
    counter += cursor >= 2 && cursor <= 5 ? 0.16f : 0.1f;

    if (cursor < kFirstAnimated || cursor > kLastAnimated)
        return;
    Animation& animation = animations[cursor];
    if (animation.frames.empty())
        return;
    // The counter carries over between cursors and may arrive far too large; this reset keeps the
    // index below in range. With 12 frames, 12.05 becomes 0.
    if (counter >= static_cast<float>(animation.frames.size()))
        counter = 0;
    const int frame = static_cast<int>(counter);
    if (frame != animation.shown)
    {
        animation.shown = frame;
        set(cursor, animation.frames[static_cast<size_t>(frame)]);
    }
}

} // namespace Vorn
