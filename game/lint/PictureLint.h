#pragma once

namespace Vorn
{

class DataLint;

// Rules of what a player reads and sees on the pictures: labels, text contrast, arrows,
// close-up frames, item pictures and comic bubbles.
class PictureLint
{
public:
    // Each label the generator wrote lies whole on its picture's opaque pixels (nothing cut
    // off) and stands out from the pixels round it (contrast ratio 4.5 or more).
    static void LabelsFitAndStandOut(DataLint& lint);
    // A label keeps clear of the shapes drawn onto its picture besides its own (marks and
    // bands): it lies wholly on one, as on the thing it names, or off them all, never across
    // one's edge.
    static void LabelsKeepClearOfMarks(DataLint& lint);
    // Two objects of one board never show the same label, unless they picture one thing (an
    // item's icon and contour, the frames of one series).
    static void LabelsAreDistinct(DataLint& lint);
    // Every text the code draws stands out from the picture behind it, and the pages the code
    // writes on let nothing of the scene show through.
    static void TextsStandOut(DataLint& lint);
    // The buttons whose picture alone tells the player what they do carry a label.
    static void ButtonsAreLabelled(DataLint& lint);
    // The arrow pictures (scroll and slider buttons, move cursors, exit arrows) point the way
    // their use says.
    static void ArrowsPointTheirWay(DataLint& lint);
    // A close-up's picture sits centred behind the opening of the close-up form and fills it.
    static void CloseUpsAreCentred(DataLint& lint);
    // The big picture a found item or a help message shows ends above the dialog's text.
    static void ItemPicturesClearTheirCaption(DataLint& lint);
    // An item's inventory icon and its big picture share their shape and colour, and so do the
    // other pictures of it (those named after it: the close-up's and the locations'; those
    // labelled with its one name); what a mini-game draws for a thing (a tray's piece, a mirror
    // in the laser box) has the colour of its icon.
    static void ItemIconsMatchTheirPictures(DataLint& lint);
    // A comic bubble's text, wrapped as the board wraps it, lies inside its bubble.
    static void BubblesHoldTheirText(DataLint& lint);
    // Every zone of a location (an exit, a place to use an item, a close-up) has a labelled
    // object drawn in it, its middle in the zone, that stands out from what lies behind it
    // and that the player does not take away.
    static void ZonesAreDrawn(DataLint& lint);
    // On every location, in every story state in which a player can come to it, each labelled
    // object shown answers a click: it is
    // on the find list, an item, in a container, opens (it has an opened picture), or its middle
    // lies in a zone that is on (a locked zone says why a place is shut).
    static void LabelledThingsAnswerAClick(DataLint& lint);
    // A labelled object and the tooltip of the zone over its middle name one thing: the
    // tooltip holds the label's words or their head (without the arrow of a way or a leading
    // article), or the label holds the tooltip's.
    static void LabelsAndTheirTooltipsAgree(DataLint& lint);
    // An object the story adds is a thing of its own, with a label (and so answering a click),
    // or a change of a labelled thing: its middle lies on that thing, or it stands where an
    // object the same state takes away stood (an opened box for the closed one).
    static void AddedThingsAreLabelledOrParts(DataLint& lint);
    // A labelled thing the story adds over a shut place answers about itself: the place's
    // tooltip or its answer names the thing (its label's last word).
    static void AddedThingsAnswerAboutThemselves(DataLint& lint);
    // A thing's shadow (an object named after it with "_shade") touches the thing: one lying
    // apart reads as a dark thing of its own that answers nothing.
    static void ShadowsJoinTheirThings(DataLint& lint);
};

} // namespace Vorn
