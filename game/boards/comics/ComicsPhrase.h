#pragma once

#include <string>

namespace Vorn
{

class BoardHost;
class Graphics;
class Image;

// One line of a comic dialogue: the speaker's icon fades in, the text is typed out at 25
// characters a second after a short wait, and the whole line stays for a while before the
// next one takes over. Comic scenes and the location board's start help show them.
struct ComicsPhrase
{
    static constexpr float kCharactersPerSecond = 25;
    static constexpr float kWaitSeconds = 1.5f;
    static constexpr float kHoldSeconds = 10;
    static constexpr float kSkipSeconds = 115;
    static constexpr float kFadeStep = 5;
    static constexpr int kIconX = 15, kIconY = 15;
    static constexpr int kTextX = 200, kTextY = 35, kLineStep = 20, kTextWidth = 790;
    static constexpr const char* kPanelImage = "images/interface/hud/comics_panel";
    static constexpr const char* kIconBackImage = "images/interface/comics_icons/icons_back";

    // The text of that id and the icon of that picture path (none for an empty path).
    ComicsPhrase(BoardHost& host, int textId, const std::string& iconPath);

    // A click: completes the line when it is still waiting or typing, else ends it.
    void OnClick();
    // The share of the text shown, 0..100 (all of it for an empty text).
    float TypedPercent() const;
    // Draws the icon (the phrase and its neighbours) and, for the current phrase, the panel
    // with the typed text.
    // All of it lower by top pixels.
    void Draw(Graphics& graphics, int index, int current, int top = 0) const;

    std::wstring text;
    Image* icon = nullptr; // not owned (image cache); null when the phrase has none
    float alpha = 0;
    float progress = -kWaitSeconds;
    float duration = 0;
};

// One update step of the phrase at index of a list whose current phrase is current: fades its
// icon and, for the current phrase, moves its clock on. True once the current phrase is over.
bool PhraseFade(ComicsPhrase& phrase, int index, int current);

} // namespace Vorn
