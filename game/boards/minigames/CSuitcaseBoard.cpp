/*
 * Sets up a tray with sixteen item outlines and leaves the rest of the play to its base class.
 * Update steps the tray and, once it reports itself solved, lets the frame count down to
 * FinishOnce. Skipping calls FinishOnce directly, without that countdown.
 */
#include "game/boards/minigames/CSuitcaseBoard.h"

#include "framework/widgets/ButtonWidget.h"

namespace Vorn
{

namespace
{

constexpr const char* kIcons[] = {
    "binoculars",  "camera",      "deodorant",        "electricrazor",
    "flashlight1", "flashlight2", "magnifying_glass", "notebook",
    "phone",       "Pocket_PC",   "pullover",         "shaving_cream",
    "shirt",       "socks",       "toothbrush",       "toothpaste",
};

constexpr MiniGameLayout kSuitcaseLayout{CSuitcaseBoard::kRulesText,
                                         CSuitcaseBoard::kSkipButton,
                                         917,
                                         25,
                                         CSuitcaseBoard::kHintButton,
                                         911,
                                         80};

// Where the empty tray's tiles lie: shared by every suitcase board of the run.
FloatPoint gSuitcaseTileAnchor;

} // namespace

std::vector<std::string> CSuitcaseBoard::IconPaths()
{
    std::vector<std::string> paths;
    for (const char* icon : kIcons)
        paths.push_back(std::string(kIconFolder) + icon + "_icon");
    return paths;
}

CSuitcaseBoard::CSuitcaseBoard(const std::string& levelPath,
                               const std::vector<std::string>& playingSounds)
    : CTrayBoard(levelPath, playingSounds, ItemTrayStyle{}, kSuitcaseLayout)
{
    ReadBackgroundAndNextLevel();
    ApplyProfileState();
    // Slots are added in the order of kIcons and must exist before Layout runs. The outlines are
    // then hidden before layer 1 is shown, as the reverse order would hide that layer again.
    for (const std::string& icon : IconPaths())
        tray.AddSlot(icon);
    tray.Layout();
    tray.HideAllContours();
    tray.ShowContourLayer(1);
    FillRememberedOutlines();
}

CSuitcaseBoard::~CSuitcaseBoard() = default;

void CSuitcaseBoard::Update()
{
    if (!StepTrayAndFrame() || !tray.IsSolved())
        return;
    if (frame.StepWin(*this, kFinishTime, kDoneTextTime, kDoneText))
        FinishOnce();
}

void CSuitcaseBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    tray.Draw(graphics, gSuitcaseTileAnchor, false);
    frame.DrawSkipPlate(graphics);
}

void CSuitcaseBoard::MouseDrag(int32_t x, int32_t y)
{
    // Motion with a button held is treated as plain motion.
    MouseMove(x, y);
}

// The point is taken as relative to the button, so the button's position is added: (10, 5) on a
// button at (900, 20) becomes (910, 25). An id found neither among the tray arrows nor in the
// frame is ignored.
void CSuitcaseBoard::ButtonHoverMove(int id, int x, int y)
{
    ButtonWidget* button = tray.ArrowButton(id);
    if (!button)
        button = frame.FindButton(id);
    if (button)
        MouseMove(button->x + x, button->y + y);
}

void CSuitcaseBoard::Skip()
{
    FinishOnce();
}

} // namespace Vorn
