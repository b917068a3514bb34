#include "CloseUpCheckSteps.h"

#include "GameDriver.h"

#include "game/app/CGameApp.h"
#include "game/boards/CBaseBoard.h"
#include "game/boards/CIncreaseDialog.h"
#include "game/boards/PanelMessage.h"

#include <cstdlib>
#include <string>

namespace VornTest
{

namespace
{

constexpr int kCloseUpDialog = 3;
// The middle of a close-up's picture, which lies at (33, 12) in the dialog.
constexpr int kPictureCentreX = 33 + 270;
constexpr int kPictureCentreY = 12 + 240;

int IntOf(const Vorn::XmlNode& step, const char* name, int fallback)
{
    const Vorn::XmlAttribute* attribute = step.FindAttribute(name);
    return attribute ? std::atoi(attribute->value.c_str()) : fallback;
}

// The text the current board's panel shows ("" when none).
std::wstring PanelText(Scenario& s)
{
    const Vorn::CBaseBoard* board = s.Driver().App().GetBoard();
    const Vorn::PanelMessage* message = board ? board->GetPanelMessage() : nullptr;
    return message ? message->text : std::wstring();
}

// <step do="click_closeup"/>: the open close-up's picture is clicked in its middle with no
// item held (the close-up answers with its hint text).
std::string ClickCloseUp(Scenario& s, const Vorn::XmlNode&)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    if (!driver.UpdateUntil([&] { return probe.CloseUp(kCloseUpDialog).open; }, 100))
        return "no close-up is open";
    if (!probe.Location().heldItem.empty())
        return "the player holds " + probe.Location().heldItem;
    const GameProbe::CloseUpView view = probe.CloseUp(kCloseUpDialog);
    driver.Click(view.x + kPictureCentreX, view.y + kPictureCentreY);
    return "";
}

// <step do="expect_panel_message text="N" updates="U"/>: within U updates (default 10) the
// board's panel shows the game text N.
std::string ExpectPanelMessage(Scenario& s, const Vorn::XmlNode& step)
{
    const int id = IntOf(step, "text", 0);
    const std::wstring wanted = s.Driver().App().GetText(id);
    if (wanted.empty())
        return "the game has no text " + std::to_string(id);
    if (s.Driver().UpdateUntil([&] { return PanelText(s) == wanted; }, IntOf(step, "updates", 10)))
        return "";
    return "the panel does not show text " + std::to_string(id);
}

// <step do="expect_closeup_picture" picture="images/..."/>: the open close-up shows that
// picture.
std::string ExpectCloseUpPicture(Scenario& s, const Vorn::XmlNode& step)
{
    const auto& dialogs = s.Driver().App().dialogs;
    const auto found = dialogs.find(kCloseUpDialog);
    const auto* closeUp = found == dialogs.end()
                              ? nullptr
                              : dynamic_cast<const Vorn::CIncreaseDialog*>(found->second);
    if (!closeUp)
        return "no close-up is open";
    const std::string wanted = step.AttributeValue("picture");
    return closeUp->GetPicturePath() == wanted
               ? ""
               : "the close-up shows " + closeUp->GetPicturePath() + ", not " + wanted;
}

} // namespace

void CloseUpCheckSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"click_closeup", ClickCloseUp},
        {"expect_panel_message", ExpectPanelMessage},
        {"expect_closeup_picture", ExpectCloseUpPicture},
    });
}

} // namespace VornTest
