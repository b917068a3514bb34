#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/story/LevelNames.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonWidget;
class FrontEndHost;

// The credits: the lines of "data/credits.txt" rise over the level's veiled background; when
// the last has gone far enough up, or OK is pressed, the screen fades to black and the main
// menu follows.
class CCreditsBoard : public CBaseBoard
{
public:
    static constexpr const char* kCreditsFile = "data/credits.txt";
    static constexpr const char* kMainMenuLevel = LevelNames::kMainMenu;
    static constexpr int kOkId = 1;
    static constexpr float kFadeStep = 5.5f;
    static constexpr float kScrollStep = 0.2f;
    static constexpr int kLineHeight = 20;

    CCreditsBoard(FrontEndHost& host, const std::string& levelPath,
                  const std::vector<std::string>& playingSounds);
    ~CCreditsBoard() override;

    // The lines of a credits file's text: every line feed ends a line, and what follows the
    // last one is one more line (possibly empty).
    static std::vector<std::wstring> SplitLines(const std::wstring& text);

    using CBaseBoard::MouseDown;
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void DrawOverlay(Graphics& graphics) override;
    void MouseDown(int32_t px, int32_t py, int clickCount) override {}
    void ButtonReleased(int id) override;

    const std::vector<std::wstring>& Lines() const { return lines; }
    float VeilAlpha() const { return veilAlpha; }
    float TextAlpha() const { return textAlpha; }
    float ScrollPosition() const { return scrollPosition; }
    float EndPosition() const { return endPosition; }
    float ExitFadeAlpha() const { return exitFadeAlpha; }
    bool Ending() const { return ending; }
    ButtonWidget* OkButton() const { return okButton.get(); }

private:
    FrontEndHost& host;
    std::vector<std::wstring> lines;
    float veilAlpha = 255;
    float textAlpha = 0;
    float scrollPosition = 768;
    float endPosition = 0;
    float exitFadeAlpha = 0;
    bool ending = false;
    bool switched = false;
    std::unique_ptr<ButtonWidget> okButton;
};

} // namespace Vorn
