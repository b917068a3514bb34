/*
 * Reduces a walkthrough to its moves and lets a tried move be compared with the one at a given
 * index. The constructor pairs each move with the zone clicked last before it, and Is uses that
 * zone to tell apart equal actions in different places. The moves point at the caller's nodes,
 * which must outlive this object. No method checks the index.
 */
#include "StorySpine.h"

#include <algorithm>

namespace VornTest
{

namespace
{

// The walkthrough's steps that are moves, each with the attribute a move of it names.
struct MoveStep
{
    const char* kind;
    const char* names;
};
constexpr MoveStep kMoveSteps[] = {{"click_zone", "name"},
                                   {"use_item", "item"},
                                   {"pick_up", "item"},
                                   {"collect", "object"},
                                   {"click", "object"}};

bool IsMove(const Vorn::XmlNode& step)
{
    const std::string kind = step.AttributeValue("do");
    // The attribute must be there too: a click step without an object is no move.
    return std::any_of(std::begin(kMoveSteps), std::end(kMoveSteps),
                       [&](const MoveStep& move)
                       { return kind == move.kind && step.FindAttribute(move.names); });
}

bool Says(const Vorn::XmlNode& step, const std::pair<std::string, std::string>& attribute)
{
    const Vorn::XmlAttribute* found = step.FindAttribute(attribute.first.c_str());
    return found && found->value == attribute.second;
}

} // namespace

StorySpine::StorySpine(const std::vector<const Vorn::XmlNode*>& steps)
{
    std::string zone;
    for (const Vorn::XmlNode* step : steps)
    {
        if (!IsMove(*step))
            continue;
        // The zone is stored before it is updated, so a click_zone carries the zone clicked before
        // it. For click_zone A, then use_item, the first move holds an empty zone and the second
        // holds A.
        moves.push_back({step, zone});
        if (step->AttributeValue("do") == "click_zone")
            zone = step->AttributeValue("name");
    }
}

bool StorySpine::Is(size_t index, const std::vector<StepSpec>& move) const
{
    if (move.empty())
        return false;
    const Move& spine = moves[index];
    const StepSpec& last = move.back();
    // Only the attributes the tried move lists must agree; the walkthrough's step may carry more.
    if (!std::all_of(last.begin(), last.end(),
                     [&](const auto& attribute) { return Says(*spine.step, attribute); }))
        return false;
    if (move.size() == 1)
        return true;
    // A move of several steps must also name, in its first, the zone this one was made in; steps
    // between first and last are not compared.
    const StepSpec& first = move.front();
    return std::find(first.begin(), first.end(), std::make_pair(std::string("name"), spine.zone)) !=
           first.end();
}

StorySpine::StepSpec StorySpine::Click(size_t index) const
{
    const Vorn::XmlNode& step = *moves[index].step;
    const std::string kind = step.AttributeValue("do");
    const char* names = kind == "click_zone" ? "name" : kind == "click" ? "object" : nullptr;
    // Moves of other kinds give an empty spec, which callers must expect.
    if (!names)
        return {};
    return {{"do", kind}, {names, step.AttributeValue(names)}};
}

std::string StorySpine::UsedOn(size_t index) const
{
    const Vorn::XmlNode& step = *moves[index].step;
    return step.AttributeValue("do") == "use_item" ? step.AttributeValue("zone") : "";
}

std::string StorySpine::Describe(size_t index) const
{
    std::string text;
    for (const Vorn::XmlAttribute* attribute : moves[index].step->attributes)
        text += (text.empty() ? "" : " ") + attribute->name + "=" + attribute->value;
    return text;
}

} // namespace VornTest
