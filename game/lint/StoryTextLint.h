#pragma once

namespace Vorn
{

class DataLint;

// Rules that keep the story's texts in step with its things and its state.
class StoryTextLint
{
public:
    // One name per thing: every item the story gives declares what the texts call it (<item
    // called>); its inventory label is that name, its found text names it, and every label on
    // its pictures and on the board objects that show it reads the same. The zones where it is
    // used have a name of their own ("called") that their tooltip or the label on them shows.
    // What gives it (a line of the find list that gives it, a zone that opens the close-up
    // that gives it, a label on that zone, the close-up's title) names it so where it speaks
    // of it.
    static void ItemsHaveOneName(DataLint& lint);
    // A find-list line and the label on its one object name the same thing.
    static void ListLinesNameTheirObjects(DataLint& lint);
    // A text that speaks of a passing state of the story ("now", "still", "yet", "already",
    // "no longer", "any more") carries the span it is written for (since, until) or, for a
    // note, what it asks for (done), so that the harness checks it; the answer of a place
    // while its own zones are off (a locked zone lying under a zone listed before it) is
    // shown only in that state and needs none. So does the locked text of a zone the story
    // unlocks or turns off (as the chapters' states list them): it tells why the place is
    // shut for a time. So does what a close-up asks for while its use leaves it open: a later
    // state of the close-up answers otherwise.
    static void PassingStatesAreTied(DataLint& lint);
    // Where things lie: every item the story gives declares the place it is found at as the
    // texts name it (<item found_at>), which is the place that gives it (the
    // title, or its head, of the level whose list or ground holds it, or for a close-up's item
    // the close-up's title or the level and the zone that open it); every note that names such
    // an item (by its name, or its head noun no other item shares) names that place too. A text
    // shown at a place until an item is used there, when it says what the place wants, names that
    // item or the place where it lies.
    static void ItemsSayWhereTheyLie(DataLint& lint);
    // A place's answer that asks for an item and names where it lies may be read while the item
    // is in the bar or used: it names the item by where it comes from ("the ladder from the
    // stall", "the key found in the barn"), which holds either way. Notes are left out: the
    // walkthrough checks them as they come; so is a zone's refusal for the item the zone takes,
    // which the game swaps while that item is held. No text says "if not taken yet": the game
    // knows.
    static void PlacesOfItemsHoldEitherWay(DataLint& lint);
    // A found item's text says what the thing is for: it names a place where the item is used,
    // or, for an item used nowhere, says more than its name.
    static void FoundTextsSayWhatThingsAreFor(DataLint& lint);
    // A zone's text that speaks of a thing of the story (a zone's name in the texts) as "the
    // thing there" or "here" speaks of its own screen: that thing is on the location.
    static void ThingsThereAreOnTheScreen(DataLint& lint);
    // A text that sets a thing at a location ("the cupboard on the house steps") names it by
    // words that location shows: its title, a label on its pictures or on a close-up it opens,
    // or a zone's tooltip there; or by an item's or a place's name.
    static void ThingsAtPlacesAreShown(DataLint& lint);
    // A way the story takes away when an item arrives (its sign goes) is said to be done: the
    // found text of that item names the sign's place.
    static void ClosedWaysAreSaid(DataLint& lint);
    // The notes (texts that declare what they ask for, done) speak to the player ("you"), never
    // as the hero ("I", "my").
    static void NotesSpeakToThePlayer(DataLint& lint);
    // The texts that teach the hint button (the help when the detector arrives, the start help)
    // name it by a word it shows: the label of the button or of the base it stands on.
    static void HintHelpNamesWhatTheScreenShows(DataLint& lint);
    // A text never offers an item that a place takes as one of a kind ("something shiny, such
    // as the car mirror"): the place takes that item and no other.
    static void ItemsAskedForAreTheOnesTaken(DataLint& lint);
};

} // namespace Vorn
