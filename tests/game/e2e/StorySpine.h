#pragma once

#include "game/services/XmlNode.h"

#include <string>
#include <utility>
#include <vector>

namespace VornTest
{

// A chapter's walkthrough as the moves the story explorer plays on locations, in order: its
// steps that click a zone, use an item, pick one up or click a find (what they open is played
// through by the explorer as for any move). An item used in a dialog is used in the dialog of
// the zone the walkthrough clicked last.
class StorySpine
{
public:
    using StepSpec = std::vector<std::pair<std::string, std::string>>; // "do" first

    explicit StorySpine(const std::vector<const Vorn::XmlNode*>& steps);

    size_t Size() const { return moves.size(); }
    // Whether a move played by these steps is the walkthrough's move at that index: its last
    // step says what the walkthrough's step says of each attribute it names, and a move that
    // opens a dialog first opens it by the zone the walkthrough clicked last.
    bool Is(size_t index, const std::vector<StepSpec>& move) const;
    // A step that clicks a zone or a thing by name, as a move's step ("do" and the name); empty
    // for a step of another kind.
    StepSpec Click(size_t index) const;
    // The zone the step uses an item on, "" for a step of another kind.
    std::string UsedOn(size_t index) const;
    // The walkthrough's step, as the report names it.
    std::string Describe(size_t index) const;

private:
    struct Move
    {
        const Vorn::XmlNode* step;
        std::string zone; // clicked last before it
    };
    std::vector<Move> moves;
};

} // namespace VornTest
