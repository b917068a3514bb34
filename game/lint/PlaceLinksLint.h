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
};

} // namespace Vorn
