#pragma once

#include <string>
#include <vector>

namespace Vorn
{

// The files and text ids the game's code names itself, taken from the game's own tables
// where it has them; the lint requires every one of them. Each game feature adds the
// names its code uses.
struct CodeNames
{
    static std::vector<std::string> Levels();
    static std::vector<std::string> Pictures();
    static std::vector<std::string> Sounds();
    static std::vector<std::string> Fonts();
    static std::vector<int> TextIds();
    static std::vector<std::string> Animations();
    // Texts used as formats: the id and the one argument it takes ("s" or "i").
    struct Format
    {
        int id;
        const char* argument;
    };
    static std::vector<Format> Formats();
    // Texts the code writes a number straight after: they end with their own space.
    static std::vector<int> TextsBeforeANumber();
};

} // namespace Vorn
