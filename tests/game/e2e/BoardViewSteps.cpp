#include "BoardViewSteps.h"

#include "GameDriver.h"

#include "game/app/CGameApp.h"
#include "game/boards/CBaseBoard.h"
#include "game/boards/PanelMessage.h"

#include <cstdlib>

namespace VornTest
{

namespace
{

constexpr int kCloseUpDialog = 3;

std::wstring PanelText(Scenario& s)
{
    const Vorn::CBaseBoard* board = s.Driver().App().GetBoard();
    const Vorn::PanelMessage* message = board ? board->GetPanelMessage() : nullptr;
    return message ? message->text : std::wstring();
}

// <step do="expect_panel" text="N" updates="U"/>: within U updates (default 10) the board's
// panel shows text N.
std::string ExpectPanel(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string id = step.AttributeValue("text");
    const std::wstring wanted = s.Driver().App().GetText(std::atoi(id.c_str()));
    if (wanted.empty())
        return "text " + id + " does not exist";
    const Vorn::XmlAttribute* updates = step.FindAttribute("updates");
    const int limit = updates ? std::atoi(updates->value.c_str()) : 10;
    return PanelText(s) == wanted ||
                   s.Driver().UpdateUntil([&] { return PanelText(s) == wanted; }, limit)
               ? ""
               : "the panel does not show text " + id;
}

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

// <step do="expect_object" name="n" visible="0|1"/>: the board has object n, shown or hidden.
std::string ExpectObject(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string name = step.AttributeValue("name");
    const GameProbe::BoardObject* object = s.Driver().Probe().FindObject(name);
    if (!object)
        return "no object " + name + " on " + s.Driver().Probe().LevelPath();
    const bool wanted = step.AttributeValue("visible") != "0";
    return object->visible == wanted ? "" : name + (wanted ? " is hidden" : " is shown");
}

} // namespace

void BoardViewSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({{"expect_panel", ExpectPanel},
                  {"click_closeup_item", ClickCloseUpItem},
                  {"expect_object", ExpectObject}});
}

} // namespace VornTest
