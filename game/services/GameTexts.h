#pragma once

#include <map>
#include <string>

namespace Vorn
{

// The game's numbered texts, read once from "data/gametexts.txt". Each line holds a decimal
// id (possibly negative), one separator character and the text; lines whose id reads as 0
// are comments, and a later line replaces an earlier one of the same id.
class GameTexts
{
public:
    static constexpr const char* kPath = "data/gametexts.txt";

    // Reads the file of the data folder; false (and an empty table) when it cannot be read.
    // With problem given, why it cannot be read is put there (empty when it is missing) instead
    // of being told.
    bool Load(const std::string& path = kPath, std::string* problem = nullptr);
    // The lines of a text whose characters Parse replaced: how many, and the first one's
    // number.
    struct Replaced
    {
        size_t lines = 0;
        size_t first = 0;
    };

    // Adds the entries of a file's text (after Unicode decoding). Characters in a text that
    // are not text (control characters other than tabs and line ends, halves of surrogate
    // pairs, U+FFFE, U+FFFF, and U+FFFD, which failed decoding gives) become U+FFFD.
    Replaced Parse(const std::wstring& text);
    // The text of an id, or "" when absent.
    std::wstring Lookup(int id) const;
    bool Has(int id) const { return texts.count(id) != 0; }
    const std::map<int, std::wstring>& All() const { return texts; }

private:
    std::map<int, std::wstring> texts;
};

} // namespace Vorn
