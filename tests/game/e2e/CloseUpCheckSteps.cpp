#include "CloseUpCheckSteps.h"

#include "GameDriver.h"

#include "game/app/CGameApp.h"
#include "game/boards/location/CIncreaseDialog.h"

#include <string>

namespace VornTest
{

namespace
{

constexpr int kCheckCloseUpDialog = 3;
// The middle of a close-up's picture, which lies at (33, 12) in the dialog.
constexpr int kCheckPictureCentreX = 33 + 270;
constexpr int kCheckPictureCentreY = 12 + 240;

// <step do="click_closeup"/>: the open close-up's picture is clicked in its middle with no
// item held (the close-up answers with its hint text).
std::string ClickCloseUp(Scenario& s, const Vorn::XmlNode&)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    if (!driver.UpdateUntil([&] { return probe.CloseUp(kCheckCloseUpDialog).open; }, 100))
        return "no close-up is open";
    if (!probe.Location().heldItem.empty())
        return "the player holds " + probe.Location().heldItem;
    const GameProbe::CloseUpView view = probe.CloseUp(kCheckCloseUpDialog);
    driver.Click(view.x + kCheckPictureCentreX, view.y + kCheckPictureCentreY);
    return "";
}

// <step do="expect_closeup_picture" picture="images/..."/>: the open close-up shows that
// picture.
std::string ExpectCloseUpPicture(Scenario& s, const Vorn::XmlNode& step)
{
    const auto& dialogs = s.Driver().App().dialogs;
    const auto found = dialogs.find(kCheckCloseUpDialog);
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
        {"expect_closeup_picture", ExpectCloseUpPicture},
    });
}

} // namespace VornTest
