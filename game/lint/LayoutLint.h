#pragma once

namespace Vorn
{

class DataLint;

// Rules of what lies over what on screen: no text written on a picture is covered by a picture
// drawn after it, runs off the screen or lies under a text the code draws at a fixed place,
// and the widgets of the profile dialogs keep clear of each other and of what they show.
class LayoutLint
{
public:
    // On every level, as the story first shows it and as each chapter's state leaves it
    // (objects added and taken away), each label of a picture the board shows (its objects as
    // their render queues order them, then what the board itself draws at fixed places: the
    // HUD, a mini-game's buttons, a page's panel borders) lies on the screen, is not covered by
    // a picture drawn later and is clear of the texts the board draws at fixed places, which
    // keep clear of each other. A labelled object a state adds covers no label of the level as
    // first shown, unless it replaces that object where it stood.
    static void LevelLabelsAreUncovered(DataLint& lint);
    // In each close-up and each state of the crow-bar game, the labels of the picture and of
    // the item lying in it are not covered by the form, the item, what the code draws over the
    // picture (the mower's parts and handle, the feeder's animation, the laser barrier's
    // mirrors), the scale or the close button; the form hides nothing drawn in the close-up,
    // and what the code draws in it at fixed places (the mower's parts and handle) do not
    // overlap.
    static void CloseUpLabelsAreUncovered(DataLint& lint);
    // The glow of a zone and the sparkle of a terrain item keep clear of the labels of the level
    // as first shown (its title among them): where the particles are born, grown by half the
    // largest particle and by the farthest one drifts in its life.
    static void EffectsKeepClearOfLabels(DataLint& lint);
    // No label of a thing the story adds to a location where a zone opens a close-up (the
    // mower's parts as fitted among them) is cut by the edge of the form open over it: it lies
    // wholly under the form or wholly beside it.
    static void LabelsAreNotCutByACloseUp(DataLint& lint);
    // The first screen's start help leaves the level's title and the detector with its hint
    // button, which it points at, in view.
    static void StartHelpKeepsClear(DataLint& lint);
    // The hint button's charging text is clear of the labels of the pictures it is drawn over.
    static void ChargingTextIsClear(DataLint& lint);
    // The greeting's lines lie in the opening of the profiles button's frame.
    static void GreetingLiesInItsFrame(DataLint& lint);
    // The buttons a mini-game puts on the screen (and the skip button's charge bar) cover none
    // of its objects.
    static void MiniGameButtonsAreClear(DataLint& lint);
    // The profile list's rows are clear of its buttons and scrollbar; the name dialog says what
    // to type and the typed name lies on its entry field; the dialogs' texts and labels are
    // clear of their buttons.
    static void ProfileDialogsAreLaidOut(DataLint& lint);
    // Every panel and dialog form the code draws over a board lies whole on the screen, its
    // border clear of the screen's edges.
    static void PanelsLieOnTheScreen(DataLint& lint);
    // A picture that drifts across a location is scenery: it carries no words and shows as
    // shapes with clear sky between them (no row seen along more than half its width), so that
    // no band and no seam where it wraps round moves across the screen.
    static void DriftingPicturesAreScenery(DataLint& lint);
    // A zone's locked text, shown on one line across the message panel, is no wider than the
    // screen.
    static void LockedTextsFitThePanel(DataLint& lint);
};

} // namespace Vorn
