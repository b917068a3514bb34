#pragma once

namespace Vorn
{

class DataLint;

// Where a text puts one place against another, as the level graph has it.
class PlaceLinksLint
{
public:
    // A text that sets a place beyond, past or behind another ("the bar table lies beyond the
    // bar toilet") names two places a way leads between, one way or the other.
    static void PlacesSetBeyondOthersAreLinked(DataLint& lint);
    // What the close-ups and game dialogs of a location answer in a chapter's state (to the
    // items tried there) names only places the player can reach from where the state stands,
    // through the ways open in it or in the next chapter's state, or says what opens the way
    // there (names what opens the shut zone that answers at its spot). A text's span (since,
    // until) is judged by the zones the state has turned off, on and unlocked and by its flags
    // (StoryFlags): a flag it starts with that cannot be set yet, or one it ends with that the
    // state has set, leaves it unshown; a fact of another kind leaves the text shown.
    static void PlacesNamedCanBeReached(DataLint& lint);
};

} // namespace Vorn
