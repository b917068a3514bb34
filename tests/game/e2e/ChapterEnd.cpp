/*
 * Reduces a chapter's walkthrough to its last expect_state step, the state lines that must be held
 * and, for some chapters, a level whose mere display ends it. The constructor works these out
 * once; Progress and Reached then only compare a player's held lines and level against them.
 */
#include "ChapterEnd.h"

#include "ProfileState.h"

#include "framework/core/Strings.h"

#include <algorithm>
#include <iterator>

namespace VornTest
{

namespace
{

// Case folded, so that levels spelled in different case compare equal here and in Reached.
std::string LevelOf(const Vorn::XmlNode& step)
{
    return Vorn::LowerCaseCp1251(step.AttributeValue("level"));
}

// The end's lines the story's end still holds, notes aside.
std::multiset<std::string> DoneForGood(const Vorn::XmlNode& end, const Vorn::XmlNode& storyEnd)
{
    const std::multiset<std::string> lines = ProfileState::Of(end);
    const std::multiset<std::string> kept = ProfileState::Of(storyEnd);
    std::multiset<std::string> done;
    // Multisets iterate in sorted order, as set_intersection requires; a repeated line is kept as
    // often as the side with fewer has it.
    std::set_intersection(lines.begin(), lines.end(), kept.begin(), kept.end(),
                          std::inserter(done, done.end()));
    std::erase_if(done, ProfileState::IsNote);
    return done;
}

// The end's level when the walkthrough waits for it only at its end, else "".
std::string Arrival(const std::vector<const Vorn::XmlNode*>& steps, const Vorn::XmlNode& end)
{
    const std::string level = LevelOf(end);
    const auto waits = std::count_if(steps.begin(), steps.end(),
                                     [&](const Vorn::XmlNode* step) {
                                         return step->AttributeValue("do") == "wait_level" &&
                                                LevelOf(*step) == level;
                                     });
    // Waits for attic, yard, attic before an end on attic count 2, so arriving there proves
    // nothing and the lines decide.
    return waits == 1 ? level : "";
}

} // namespace

ChapterEnd::ChapterEnd(const std::vector<const Vorn::XmlNode*>& steps,
                       const Vorn::XmlNode* storyEnd)
    : state(StateOf(steps))
{
    if (!state)
        return;
    // Without a story end the state is intersected with itself, which drops only its notes.
    done = DoneForGood(*state, storyEnd ? *storyEnd : *state);
    arrival = Arrival(steps, *state);
}

const Vorn::XmlNode* ChapterEnd::StateOf(const std::vector<const Vorn::XmlNode*>& steps)
{
    const auto end = std::find_if(steps.rbegin(), steps.rend(),
                                  [](const Vorn::XmlNode* step)
                                  { return step->AttributeValue("do") == "expect_state"; });
    return end == steps.rend() ? nullptr : *end;
}

size_t ChapterEnd::Progress(const std::multiset<std::string>& held) const
{
    std::vector<std::string> both;
    std::set_intersection(held.begin(), held.end(), done.begin(), done.end(),
                          std::back_inserter(both));
    return both.size();
}

bool ChapterEnd::Reached(const std::string& level, const std::multiset<std::string>& held) const
{
    // With no end state, progress and size are both 0 and would match, hence the test of state
    // first.
    return state && ((!arrival.empty() && level == arrival) || Progress(held) == done.size());
}

} // namespace VornTest
