#pragma once

#include "game/boards/comics/ComicsPhrase.h"

#include <string>
#include <vector>

namespace Vorn
{

class BoardHost;
class Graphics;
class Image;

// The flat's one-time help on the first visit: a comic phrase with the hero's icon in the
// top left corner and an animated arrow pointing at the hint button. The board ignores clicks
// while it shows; releasing the hint button ends it.
class StartHelpPanel
{
public:
    static constexpr int kArrowFrames = 20;
    static constexpr float kFramesPerStep = 0.01f * 25;
    static constexpr int kTextId = 6100;
    // The profile flag that marks the help as shown.
    static constexpr const char* kFlag = "start_help";
    // How far below a comic's place the panel stands: under the level's title and above the
    // detector and hint button it points at.
    static constexpr int kTop = 420;
    static constexpr int kArrowX = 930, kArrowY = 675;

    explicit StartHelpPanel(BoardHost& host);

    void Update();
    void Draw(Graphics& graphics);

    float GetFrame() const { return frame; }
    const std::vector<ComicsPhrase>& Phrases() const { return phrases; }

private:
    std::vector<ComicsPhrase> phrases;
    int currentPhrase = 0;           // never moves on: the one phrase stays
    Image* iconBack = nullptr;       // not owned (image cache)
    std::vector<Image*> arrowFrames; // not owned (image cache)
    float frame = 0;
};

} // namespace Vorn
