#pragma once

#include "game/services/XmlNode.h"

#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// Where a chapter's walkthrough ends, as the story explorer knows it from any order of play: a
// state that holds every line of the end state done there for good (those the story's end still
// holds, notes aside), on any level. A chapter whose walkthrough first comes to its end level at
// its end (a scene, a place first opened there) ends as the game shows that level, whichever way
// led there: the story may let the player come there with less done, and what follows is the
// next chapter's.
class ChapterEnd
{
public:
    // steps: the chapter's walkthrough; storyEnd: the state the story's last chapter ends in
    // (null: the chapter's own).
    ChapterEnd(const std::vector<const Vorn::XmlNode*>& steps, const Vorn::XmlNode* storyEnd);

    // The walkthrough's last state, or null when it has none.
    static const Vorn::XmlNode* StateOf(const std::vector<const Vorn::XmlNode*>& steps);

    bool Defined() const { return state != nullptr; }
    // How many of the lines done at the end the lines held hold, each as often as the end has it.
    size_t Progress(const std::multiset<std::string>& held) const;
    // level: case folded.
    bool Reached(const std::string& level, const std::multiset<std::string>& held) const;

private:
    const Vorn::XmlNode* state;
    // Which notes are written depends on the order of play (a note that would send to what is
    // done already is not written); a player may go on ahead of the story (fit a mower part, put
    // a mirror in its frame, use up what a place enabled until then).
    std::multiset<std::string> done;
    std::string arrival; // the level the chapter ends on whichever way led there, or ""
};

} // namespace VornTest
