#pragma once

namespace Vorn
{

class DataLint;

// Rules of the texts a location writes beside the mouse: zone tooltips and item labels read
// whole on their backing, clear of the cursor.
class TooltipLint
{
public:
    // The backing drawn under a tooltip or an item label covers its whole line with seen pixels
    // at every text width up to the screen's: it is not narrower than the text and has no gaps.
    static void BackingsHoldTheirText(DataLint& lint);
    // Every column of the HUD line that strikes out a found line of the find list shows, so
    // that a found line reads as struck out from end to end.
    static void StrikeLineIsWhole(DataLint& lint);
    // No picture of the cursor a zone shows (picture cursors on) lies over a letter of the
    // zone's tooltip, placed beside the mouse as the board places it; none reaches further from
    // the mouse than the gap the board keeps between a zone and a tooltip placed beside it.
    static void CursorsKeepClearOfTooltips(DataLint& lint);
    // In every story state in which a player can come to the level, with the mouse anywhere on
    // a labelled thing (every few pixels), the tooltip of the zone that answers it there, placed
    // as the board places it, lies over no label of the level (the thing's own and the title
    // among them).
    static void TooltipsKeepClearOfLabels(DataLint& lint);
};

} // namespace Vorn
