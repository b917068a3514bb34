#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/boards/comics/ComicFrameSpec.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonWidget;
class ComicFrame;
class XmlNode;

// A comic page shown panel by panel over its background: each panel's objects fade in,
// clipped to it, with speech bubbles at given times. The next panel follows a few seconds
// after the last one's animations, or at once on a click; after the last panel the board
// switches to "next_level". The skip-all button leaves this page and every framed page
// right after it.
class CFrameComicsBoard : public CBaseBoard
{
public:
    static constexpr int kSkipAllButton = 1;
    static constexpr int kSkipAllX = 17, kSkipAllY = 710;
    static constexpr const char* kSkipAll = "images/interface/hud/button_skip_all";
    static constexpr const char* kSkipAllOver = "images/interface/hud/button_skip_all_over";
    static constexpr const char* kSkipAllClicked = "images/interface/hud/button_skip_all_clicked";
    static constexpr const char* kSkipAllSub = "images/interface/hud/button_skip_all_sub";

    CFrameComicsBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    ~CFrameComicsBoard() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void MouseDown(int32_t px, int32_t py, int clickKind) override;
    void ButtonReleased(int id) override;
    void Finish() override;

    // Shows the first pending panel; without one, finishes the page. True when a panel
    // was added.
    bool ShowNextFrame();

    const std::vector<std::unique_ptr<ComicFrame>>& Frames() const { return frames; }
    const std::vector<ComicFrameSpec>& PendingFrames() const { return pending; }
    ButtonWidget* SkipAllButton() const { return skipAll.get(); }
    // Every picture the board itself draws.
    static std::vector<std::string> PicturePaths();

private:
    void ReadPage();
    static ComicFrameSpec ReadFrameSpec(const XmlNode& element, BoardHost& host);
    static ComicBubble ReadBubble(const XmlNode& element, BoardHost& host);
    // The pending panels show the plain page instead of the over image.
    void DrawPendingPanels(Graphics& graphics);

    std::vector<std::unique_ptr<ComicFrame>> frames;
    std::vector<ComicFrameSpec> pending;
    Image* overImage = nullptr; // not owned (image cache)
    std::unique_ptr<ButtonWidget> skipAll;
    // The page has asked for its level switch: it no longer moves on.
    bool leaving = false;
    // A page without panels finishes on its first step, not inside the switch building it.
    bool finishOnFirstStep = false;
};

} // namespace Vorn
