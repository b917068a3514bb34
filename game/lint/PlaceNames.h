#pragma once

#include <string>

namespace Vorn
{

class DataLint;

// How the game names its places: a location by its title (the label of its backdrop), a
// close-up by the title on its picture, and a sign or a text by words that are a place's title
// or its head (the words before a comma or a colon that qualify it: "Stable" of "Stable,
// inside").
class PlaceNames
{
public:
    // A level's title; empty when it has none.
    static std::string LevelTitle(DataLint& lint, const std::string& levelPath);
    // The picture of a level's backdrop, which carries its title as a label; empty for none.
    static std::string Backdrop(const std::string& levelPath);
    // The title written on a close-up file's picture; empty when it has none.
    static std::string CloseUpTitle(DataLint& lint, const std::string& file);
    // The words of a sign or a title as they name a place: lower case, without the arrow of a
    // way, a leading article or the blanks round them.
    static std::string Words(const std::string& text);
    // A title's head: its words before a comma or a colon (all of it without one).
    static std::string Head(const std::string& title);
    // The sign (or a place's name in the texts) names the place of that title: its words are
    // the title or the title's head.
    static bool Names(const std::string& sign, const std::string& title);
    // The arrow a sign of a way starts with, by the way's cursor; empty for another cursor.
    static std::string Arrow(const std::string& cursor);
    // Whether the label shows a way: it starts with the arrow of one.
    static bool ShowsAWay(const std::string& label);
};

} // namespace Vorn
