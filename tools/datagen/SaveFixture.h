#pragma once

#include <string>

class TiXmlElement;

namespace DataGen
{

// A "save.dat" the end-to-end tests seed to start mid-story: one active player in the state
// a <profile_state> element describes, written in the game's profile file format (UTF-16
// little-endian lines). Children: <flag name value>, <item name image text> (the generator
// fills in image and text from where the item lies), <zone list=
// "unlocked|disabled|enabled" name>, <locked zone text>, <note id key>, <added level image pos="x
// y" layer>, <deleted ...>; the element's "name" is the player, "level" the current level.
class SaveFixture
{
public:
    static std::string Bytes(const TiXmlElement& state);
};

} // namespace DataGen
