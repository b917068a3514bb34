#include "StoryCheckSteps.h"

#include "GameDriver.h"

#include "framework/core/Strings.h"

#include <algorithm>
#include <cstdlib>

namespace VornTest
{

namespace
{

constexpr int kStoryHintButton = 1;
constexpr int kStoryIdleHint = -1;

// A sound path as the board may keep it (either slash, any case) in one spelling.
std::string SoundKey(const std::string& path)
{
    std::string key = Vorn::LowerCaseCp1251(path);
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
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
    if (!driver.UpdateUntil([&] { return probe.ButtonCentre(-1, kStoryHintButton, x, y); }, 600))
        return "the hint button never shows";
    driver.Click(x, y);
    return driver.UpdateUntil([&] { return probe.Location().hintPhase != kStoryIdleHint; },
                              IntOf(step, "updates", 100))
               ? "the hint starts"
               : "";
}

} // namespace

void StoryCheckSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"expect_level_sound", ExpectLevelSound},
        {"hint_refused", HintRefused},
    });
}

} // namespace VornTest
