#pragma once

namespace Vorn
{

class DataLint;

// Rules of the location boards' part files (find lists, containers, terrain items) and of
// the close-up files: what they name exists.
class LocationLint
{
public:
    // Every find-list target names an object of its level's background; container pairs and
    // terrain items name objects of the background too.
    static void ListedObjectsExist(DataLint& lint);
    // The pictures of rewards ("FoundItem") and terrain items ("Item") exist.
    static void ItemPicturesExist(DataLint& lint);
    // The pictures a close-up file names ("back...", "foundItem" and its item's) exist.
    static void CloseUpPicturesExist(DataLint& lint);
    // Every text id of find lists, items and close-ups exists.
    static void LocationTextsExist(DataLint& lint);
    // A zone that opens a close-up or a game dialog has the magnifier cursor: while an item is
    // held only zones that take items and magnifier zones take a click, so a player who uses
    // an item on the place reaches the dialog instead of dropping the item.
    static void DialogZonesTakeAHeldItem(DataLint& lint);
    // A zone that takes an item says what it wants when clicked without it.
    static void ItemZonesSayWhatTheyWant(DataLint& lint);
    // Every zone names a cursor the game knows: any other shows the hidden pointer, and the
    // pointer vanishes over the zone.
    static void ZonesShowAPointer(DataLint& lint);
    // No particle effect of a level's background lies on an object the player takes (a
    // find-list target or a terrain item): it would go on sparkling where the object was.
    static void SparklesStayOffTakenObjects(DataLint& lint);
    // No find-list target of a level lies where the detector's needle swings over it.
    static void FoundThingsKeepClearOfTheDetector(DataLint& lint);
    // Every exit of a location (a zone leading to another level under a moving cursor) has a
    // labelled object in its middle whose label starts with the arrow of its way, as signs do.
    static void ExitsCarryArrows(DataLint& lint);
    // Each label of a thing whose middle lies in a zone whose click leads away or opens a
    // close-up (at some moment of the story: a zone off or locked in one state may be on in
    // another) names that place: its words, without the arrow of a way and a leading article,
    // are the place's title or its head (the words before a comma or a colon that qualify it).
    // A way the story's detours may turn into another location names each of them. No two
    // locations share a title.
    static void SignsNameTheirPlace(DataLint& lint);
    // A sign that shows a way (its label starts with an arrow) lies on a way: in every state in
    // which a player can come to its level, a way under it is open or opens later, unless every
    // way under it is still shut without the story having closed it (it may open within a
    // chapter). A way the story closed (a state lists it as disabled) is no way once no later
    // state opens it again.
    static void ArrowSignsLeadSomewhere(DataLint& lint);
    // The tooltip of a way names the place its sign names (the sign's words, or their head).
    static void WaysAndTheirSignsAgree(DataLint& lint);
    // No two signs of ways that a location shows at once (as the story first shows it or as a
    // chapter's state leaves it) name the same place: two ways to one place read as two places.
    static void SignsNameOnePlaceEach(DataLint& lint);
    // A sign of a way writes its place's name with a capital, as every other sign does.
    static void SignsAreCapitalised(DataLint& lint);
    // A zone answers (its tooltip, its click) only where what it names is drawn: in no state
    // does the zone that answers at a place a thing stood on before the state took it away,
    // with nothing else drawn there now, show a tooltip.
    static void ZonesKeepOffPlacesLeftEmpty(DataLint& lint);
    // A zone of a thing (no way's arrow) lies over what it names: in no state does it answer,
    // with its tooltip, at a place farther from anything drawn than a pointer's slip.
    static void ZonesLieOverWhatTheyName(DataLint& lint);
    // An unlabelled thing of a location that a zone answers on is part of a labelled one: it
    // touches it, and does not stand apart as a thing of its own (the story's additions have a
    // rule of their own).
    static void UnlabelledThingsArePartsOfLabelledOnes(DataLint& lint);
};

} // namespace Vorn
