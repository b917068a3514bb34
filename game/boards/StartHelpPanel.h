#pragma once

#include <string>
#include <vector>

namespace Vorn
{

class BoardHost;
class Graphics;
class Image;

// The flat's one-time help on the first visit: a message with the hero's icon in the top
// left corner and an animated arrow pointing at the hint button. The board ignores clicks
// while it shows; releasing the hint button ends it.
class StartHelpPanel
{
public:
    static constexpr int kArrowFrames = 20;
    static constexpr float kFramesPerStep = 0.01f * 25;
    static constexpr int kTextId = 6100;

    explicit StartHelpPanel(BoardHost& host);

    void Update();
    void Draw(Graphics& graphics);

    float GetFrame() const { return frame; }
    const std::wstring& GetText() const { return text; }

private:
    std::wstring text;
    Image* icon = nullptr;           // not owned (image cache)
    Image* iconBack = nullptr;       // not owned (image cache)
    std::vector<Image*> arrowFrames; // not owned (image cache)
    float frame = 0;
};

} // namespace Vorn
