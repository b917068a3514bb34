#include "CloseUpItemSteps.h"

#include "GameDriver.h"

namespace VornTest
{

namespace
{

constexpr int kCloseUpDialog = 3;

// <step do="click_closeup_item"/>: the item lying in the open close-up is clicked and stays
// there (it cannot be taken like this); the close-up stays open.
std::string ClickCloseUpItem(Scenario& s, const Vorn::XmlNode&)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    if (!driver.UpdateUntil([&] { return probe.CloseUp(kCloseUpDialog).itemShown; }, 100))
        return "the close-up shows no item";
    const GameProbe::CloseUpView view = probe.CloseUp(kCloseUpDialog);
    driver.Click(view.x + view.itemX + 8, view.y + view.itemY + 8);
    for (int i = 0; i < 10; ++i)
        driver.Update();
    const GameProbe::CloseUpView after = probe.CloseUp(kCloseUpDialog);
    if (!after.open || after.closing)
        return "the close-up closes";
    return after.itemShown && !probe.Location().itemFlying ? "" : "the item is taken";
}

} // namespace

void CloseUpItemSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({"click_closeup_item", ClickCloseUpItem});
}

} // namespace VornTest
