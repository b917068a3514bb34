#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Vorn
{

class Image;

// The picture cursors of the game: the still pointer, hidden pointer and aim, and seven
// animated ones (2 to 8) whose frames follow one shared counter.
class AnimatedCursors
{
public:
    static constexpr int kPointer = 0;
    static constexpr int kHiddenPointer = 1;
    static constexpr int kFirstAnimated = 2;
    static constexpr int kLastAnimated = 8;
    static constexpr int kAim = 9;

    using ImageLoader = std::function<Image*(const std::string& path)>;
    // Called with a cursor number and the picture it shows from now on.
    using CursorSetter = std::function<void(int cursor, Image* image)>;

    // Every picture the cursors use, in the order they are loaded.
    static std::vector<std::string> PicturePaths();
    // The pictures one cursor shows: its frames, or its one picture.
    static std::vector<std::string> PicturePaths(int cursor);

    // Loads every frame in the game's order and gives each cursor its first picture.
    void Load(const ImageLoader& load, const CursorSetter& set);
    // One update with the current cursor: advances the counter and shows the frame due.
    void Update(int cursor, const CursorSetter& set);

    float Counter() const { return counter; }
    int FrameCount(int cursor) const;

private:
    struct Animation
    {
        std::vector<Image*> frames;
        int shown = 0;
    };

    std::array<Animation, kLastAnimated + 1> animations;
    float counter = 0;
};

} // namespace Vorn
