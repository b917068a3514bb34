#include "StoryCheckSteps.h"

#include "GameDriver.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/boards/CBaseBoard.h"
#include "game/boards/PanelMessage.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace VornTest
{

namespace
{

// A sound path as the level keys its loops: lower case, "\" separators.
std::string LoopKey(std::string path)
{
    path = Vorn::LowerCaseCp1251(path);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// <step do="expect_panel" text="N" updates="U"/>: within U updates (default 1) the current
// board's panel message shows the text of id N.
std::string ExpectPanel(Scenario& s, const Vorn::XmlNode& step)
{
    GameDriver& driver = s.Driver();
    const int id = std::atoi(step.AttributeValue("text").c_str());
    const std::wstring wanted = driver.App().GetText(id);
    const auto shown = [&]
    {
        const Vorn::CBaseBoard* board = driver.App().GetBoard();
        const Vorn::PanelMessage* message = board ? board->GetPanelMessage() : nullptr;
        return message && message->text == wanted;
    };
    const Vorn::XmlAttribute* updates = step.FindAttribute("updates");
    if (shown() || driver.UpdateUntil(shown, updates ? std::atoi(updates->value.c_str()) : 1))
        return "";
    return "the panel does not show text " + std::to_string(id) + " on " +
           driver.Probe().LevelPath();
}

// <step do="expect_loops" playing="a b" silent="c d"/>: the current level loops these sounds
// and not those (paths as the level files name them).
std::string ExpectLoops(Scenario& s, const Vorn::XmlNode& step)
{
    const Vorn::CBaseBoard* board = s.Driver().App().GetBoard();
    if (!board)
        return "no board";
    std::vector<std::string> loops = board->GetPlayingLevelSounds();
    for (std::string& loop : loops)
        loop = LoopKey(loop);
    const auto looping = [&](const std::string& path)
    { return std::find(loops.begin(), loops.end(), LoopKey(path)) != loops.end(); };
    for (const std::string& path : Words(step.AttributeValue("playing")))
        if (!looping(path))
            return path + " does not loop on " + s.Driver().Probe().LevelPath();
    for (const std::string& path : Words(step.AttributeValue("silent")))
        if (looping(path))
            return path + " still loops on " + s.Driver().Probe().LevelPath();
    return "";
}

} // namespace

void StoryCheckSteps::AddTo(std::map<std::string, Scenario::Step>& steps)
{
    steps.insert({
        {"expect_panel", ExpectPanel},
        {"expect_loops", ExpectLoops},
    });
}

} // namespace VornTest
