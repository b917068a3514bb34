#include "StoryCheckSteps.h"

#include "GameDriver.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"

#include <algorithm>
#include <cstdlib>

namespace VornTest
{

namespace
{

constexpr int kCloseUpDialog = 3;
constexpr int kHintButton = 1;
constexpr int kIdleHint = -1;
// The middle of a close-up's picture, from the dialog's corner.
constexpr int kPictureCentreX = 33 + 270;
constexpr int kPictureCentreY = 12 + 240;

int IntOf(const Vorn::XmlNode& step, const char* name, int fallback)
{
    const Vorn::XmlAttribute* attribute = step.FindAttribute(name);
    return attribute ? std::atoi(attribute->value.c_str()) : fallback;
}

// A sound path as the board may keep it (either slash, any case) in one spelling.
std::string SoundKey(const std::string& path)
{
    std::string key = Vorn::LowerCaseCp1251(path);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
}

// <step do="click_closeup"/>: with nothing in hand, the middle of the open close-up's picture
// is clicked (the close-up answers with its hint text).
std::string ClickCloseUp(Scenario& s, const Vorn::XmlNode&)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    if (!driver.UpdateUntil([&] { return probe.CloseUp(kCloseUpDialog).open; }, 100))
        return "no close-up is open";
    if (!probe.Location().heldItem.empty())
        return "the hand holds " + probe.Location().heldItem;
    const GameProbe::CloseUpView view = probe.CloseUp(kCloseUpDialog);
    const int x = view.x + kPictureCentreX, y = view.y + kPictureCentreY;
    driver.MoveMouse(x, y);
    driver.Update();
    driver.Click(x, y);
    return "";
}

// <step do="expect_panel_text" text="N" updates="U"/>: within U updates (default 10) the
// help panel shows the text of id N; text="none": it has closed.
std::string ExpectPanelText(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const int updates = IntOf(step, "updates", 10);
    if (step.AttributeValue("text") == "none")
        return driver.UpdateUntil([&] { return driver.Probe().PanelText().empty(); }, updates)
                   ? ""
                   : "the help panel stays open";
    const int id = IntOf(step, "text", 0);
    const std::wstring wanted = driver.App().GetText(id);
    if (wanted.empty())
        return "text " + std::to_string(id) + " is empty";
    if (driver.UpdateUntil([&] { return driver.Probe().PanelText() == wanted; }, updates))
        return "";
    return "the help panel does not show text " + std::to_string(id);
}

// <step do="expect_level_sound" sound="path" playing="0|1"/>: the level's looping sound of
// that path plays (playing="1", the default) or is not among them.
std::string ExpectLevelSound(Scenario& s, const Vorn::XmlNode& step)
{
    const std::string wanted = SoundKey(step.AttributeValue("sound"));
    const bool playing = IntOf(step, "playing", 1) != 0;
    const std::vector<std::string> sounds = s.Driver().Probe().LevelSounds();
    const bool found = std::any_of(sounds.begin(), sounds.end(),
                                   [&](const std::string& p) { return SoundKey(p) == wanted; });
    if (found == playing)
        return "";
    return wanted + (playing ? " does not play" : " still plays") + " on " +
           s.Driver().Probe().LevelPath();
}

// <step do="hint_refused" updates="U"/>: the hint button is pressed, and for U updates
// (default 100) no hint starts.
std::string HintRefused(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const GameProbe& probe = driver.Probe();
    int x = 0, y = 0;
    if (!driver.UpdateUntil([&] { return probe.ButtonCentre(-1, kHintButton, x, y); }, 600))
        return "the hint button never shows";
    driver.Click(x, y);
    return driver.UpdateUntil([&] { return probe.Location().hintPhase != kIdleHint; },
                              IntOf(step, "updates", 100))
               ? "the hint starts"
               : "";
}

} // namespace

void StoryCheckSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"click_closeup", ClickCloseUp},
        {"expect_panel_text", ExpectPanelText},
        {"expect_level_sound", ExpectLevelSound},
        {"hint_refused", HintRefused},
    });
}

} // namespace VornTest
