#include "BoardCheckSteps.h"

#include "GameDriver.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/app/CGameApp.h"
#include "game/app/SoundCache.h"
#include "game/boards/CBaseBoard.h"
#include "game/boards/PanelMessage.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>

namespace VornTest::BoardCheckSteps
{

namespace
{

// The step's attribute as a number, or the fallback when it has none.
int NumberOf(const Vorn::XmlNode& step, const char* name, int fallback)
{
    const Vorn::XmlAttribute* attribute = step.FindAttribute(name);
    return attribute ? std::atoi(attribute->value.c_str()) : fallback;
}

} // namespace

std::string ExpectButton(Scenario& s, const Vorn::XmlNode& step)
{
    const int dialog = NumberOf(step, "dialog", -1), id = NumberOf(step, "id", 0);
    const std::string name = "button " + std::to_string(id) + " of " +
                             (dialog < 0 ? "the board" : "dialog " + std::to_string(dialog));
    const Vorn::ButtonWidget* button = s.Driver().Probe().FindButton(dialog, id);
    if (!button)
        return "no " + name + " on " + s.Driver().Probe().LevelPath();
    const bool enabled = NumberOf(step, "enabled", 1) != 0;
    if (button->disabled == enabled)
        return name + (enabled ? " is disabled" : " can be pressed");
    return "";
}

std::string ExpectObject(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string name = step.AttributeValue("name");
    const bool visible = NumberOf(step, "visible", 1) != 0;
    const GameProbe& probe = s.Driver().Probe();
    const auto shown = [&]
    {
        const GameProbe::BoardObject* object = probe.FindObject(name);
        return object && object->visible;
    };
    if (shown() == visible ||
        s.Driver().UpdateUntil([&] { return shown() == visible; }, NumberOf(step, "updates", 1)))
        return "";
    return name + (visible ? " is not shown on " : " is still shown on ") + probe.LevelPath();
}

std::string ExpectPanel(Scenario& s, const Vorn::XmlNode& step)
{
    const int id = NumberOf(step, "text", 0);
    const std::wstring wanted = s.Driver().App().GetText(id);
    const auto shown = [&]
    {
        const Vorn::CBaseBoard* board = s.Driver().App().GetBoard();
        const Vorn::PanelMessage* panel = board ? board->GetPanelMessage() : nullptr;
        return panel ? panel->text : std::wstring();
    };
    if (shown() == wanted ||
        s.Driver().UpdateUntil([&] { return shown() == wanted; }, NumberOf(step, "updates", 5)))
        return "";
    return "the panel shows \"" + Vorn::Platform::WideToUtf8(shown()) + "\", not text " +
           std::to_string(id);
}

std::string ExpectSound(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string path = step.AttributeValue("path");
    const bool playing = NumberOf(step, "playing", 1) != 0;
    // Level sounds are kept under their path with back slashes, the scripts' under forward ones.
    std::string backSlashed = path;
    std::replace(backSlashed.begin(), backSlashed.end(), '/', '\\');
    const Vorn::SoundCache& sounds = s.Driver().App().GetSoundCache();
    if ((sounds.IsSoundPlaying(path) || sounds.IsSoundPlaying(backSlashed)) == playing)
        return "";
    return path + (playing ? " is not playing" : " is still playing");
}

void AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"expect_button", ExpectButton},
        {"expect_object", ExpectObject},
        {"expect_panel", ExpectPanel},
        {"expect_sound", ExpectSound},
    });
}

} // namespace VornTest::BoardCheckSteps
