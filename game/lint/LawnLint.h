#pragma once

namespace Vorn
{

class DataLint;

// Rules of the lawn mower's board: the lawn reads as it plays.
class LawnLint
{
public:
    // Before it is mown, each cell of grass shows on the level's own pictures: it looks other
    // than every cell the mower cannot enter, and other than the mown grass the board draws over
    // it once mown.
    static void LawnIsDrawnBeforeItIsMown(DataLint& lint);
    // Nothing the board draws on the lawn lies over words: no label of the level lies on a cell
    // of grass (where the board draws the grass, the canisters and the mower), the mown grass
    // carries none (the mower stands on it), the fuel label lies off the lawn's cells and the
    // level's labels, and the arrows put beside the mower keep clear of the canisters' labels.
    static void LawnKeepsClearOfLabels(DataLint& lint);
};

} // namespace Vorn
