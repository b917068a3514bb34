#pragma once

namespace Vorn
{

class DataLint;

// Rules of what the mini-games draw as their targets.
class MiniGameLint
{
public:
    // The crow-bar scale draws its target band exactly where a click hits: the rows the
    // traveller's middle (its point) passes while a click counts, and no others.
    static void CrowBarBandIsTheHitWindow(DataLint& lint);
    // The crow-bar game says what it takes and gives: its rules or its success text name the
    // crow bar it uses up (it leaves the item bar whether the game began with it held or not),
    // and the success text says that an item from the box kept out of the item bar goes into
    // the pocket (no found-item box shows it).
    static void CrowBarGameSaysWhatItTakesAndGives(DataLint& lint);
    // The mower's close-up shows where each part goes in that part's own shape: the part's
    // outline on the mower's picture stands out from what lies round it, so a player sees which
    // place takes which part (a part fits wherever it is clicked and goes to its own place).
    static void MowerShowsWhereEachPartGoes(DataLint& lint);
    // Each part of the mower looks as one thing wherever it shows: its picture on the mower's
    // close-up and its object on the steps have the colour of its item's icon in the bar (the
    // colour most of their pixels have covers a quarter of the icon at least).
    static void MowerPartsKeepTheirColour(DataLint& lint);
    // The decode board's keyboard has a key for every letter a guess may need: each letter of
    // its words and, for words in Latin letters, every letter from a to z.
    static void DecodeKeyboardHasEveryLetter(DataLint& lint);
    // A picture a board turns (the mower, the laser lock's propeller) or a level turns or
    // mirrors (an object's "angle", a negative "scale") carries no words: they would read askew
    // or upside down. Its words go on a picture of their own.
    static void TurnedPicturesCarryNoWords(DataLint& lint);
    // The laser lock says what its parts are: each lamp the board lights carries a label, clear
    // of the glow added over the lamp while it is lit, and the propeller, which turns and so
    // carries none, has a label beside it, clear of the glow drawn over it.
    static void LaserLockPartsSayWhatTheyAre(DataLint& lint);
    // A piece put on a dress-up outline is drawn on the figure (the level's "character"): the
    // piece's picture is the outline's size, its middle lies on the figure, the figure is drawn
    // before it, and the piece looks other than the empty outline.
    static void DressUpPiecesLieOnTheFigure(DataLint& lint);
    // Each digit of the account book and each figure of its results line sits in the middle of
    // its box, where a click takes it and its strike frame is drawn: the frame is the box, the
    // digit's ink lies inside it, touches no line of the frame and is centred on it; no two
    // boxes touch.
    static void AccountBookFramesSitOnTheirDigits(DataLint& lint);
    // A loose piece of the photo puzzle, drawn shaded, keeps its number readable.
    static void LoosePuzzlePiecesStayReadable(DataLint& lint);
    // A suitcase whose outlines come in layers (the render queues of its outlines) says in its
    // rules that more outlines come: a piece whose outline is not shown yet is refused. (The
    // dress-up shows every outline from the start; its layers only order the pieces worn.)
    static void TrayRulesTellOfLaterOutlines(DataLint& lint);
};

} // namespace Vorn
