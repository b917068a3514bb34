#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/story/LevelNames.h"

#include <deque>
#include <string>
#include <vector>

namespace Vorn
{

class FrontEndHost;
class Image;

// The first board of a run: three logos fade in from black, stay and fade out while the
// loading thread fills the image cache; then the load screen with its bar shows, and the main
// menu follows once loading is done.
class CLoadScreen : public CBaseBoard
{
public:
    static constexpr float kFadeStep = 1.5f;
    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kUpdateStep = 0.01f;
    static constexpr int kText = 230;
    // The progress is the loaded picture count over this.
    static constexpr int kExpectedImageCount = 2070;
    static constexpr int kBarY = 660;
    static constexpr int kTextY = 650;
    static constexpr const char* kEmptyBar = "images/interface/load_screen/load_inert";
    static constexpr const char* kFullBar = "images/interface/load_screen/load";
    static constexpr const char* kMainMenuLevel = LevelNames::kMainMenu;

    CLoadScreen(FrontEndHost& host, const std::string& levelPath,
                const std::vector<std::string>& playingSounds);
    // Every picture the load screen uses (the logos may be missing).
    static std::vector<std::string> PicturePaths();

    void Update() override;
    void Draw(Graphics& graphics) override;
    // The load screen takes no click: the busy cursor shows while it lasts.
    bool IgnoresClicks() const override { return true; }

    // Called when the loading thread has finished.
    void SetLoadingDone() { loadingDone = true; }
    // The share of the expected pictures loaded, 0..1.
    float Progress() const;

    float FadeAlpha() const { return fadeAlpha; }
    bool LogosDone() const { return logosDone; }
    Image* CurrentLogo() const { return currentLogo; }

private:
    void NextLogo();

    FrontEndHost& host;
    bool loadingDone = false;
    bool logosDone = false;
    float fadeAlpha = 255;
    int fadeDirection = -1;
    float holdTimer = 0;
    Image* currentLogo = nullptr;
    std::deque<Image*> logoQueue;
    bool switched = false;
};

} // namespace Vorn
