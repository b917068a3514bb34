#pragma once

#include "game/story/ProfileFileReader.h"
#include "game/story/UserProfile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Vorn
{

// The lines of one player's block in the profile file as its reader takes them (see
// UserProfile::Read), each judged: the block breaks off at the end of the file, at a line
// that is no text, and at a line the file's top level reads ("start_user_info",
// "active_user"); where and why goes to the outcome. An output is only set from a line that
// is taken. A text with characters that cannot be shown is kept as it is, but a narrow text
// takes the Windows-1251 byte, or "?", of a character that is no byte; the outcome notes the
// lines.
class ProfileBlockLines
{
public:
    ProfileBlockLines(ProfileFileReader& reader, UserProfile::ReadOutcome& outcome);

    // Starts a part of the block ("flags"): the outcome names it when the block breaks off.
    void BeginPart(const char* part);
    // A line whatever it says (a part's start line).
    bool Skip();
    bool Wide(std::wstring& text);
    // A narrow text; the line endWord (a part's end) counts as no data.
    bool Text(std::string& text, const char* endWord = "");
    bool Int(int& value);
    bool Float(float& value);
    bool Pair(float& x, float& y);

    // Reads a part from its start line (whatever it says) up to the line endWord, appending
    // its entries; readRest reads an entry's lines after its first (bool (const std::string&
    // first, Entry&)). When the block breaks off in the part, the entries from the first one
    // that held one of the block's own keywords as data are dropped: a part that lost its end
    // line reads on into the next parts.
    template <typename Entry, typename ReadRest>
    bool ReadPart(const char* part, const char* endWord, std::vector<Entry>& entries,
                  ReadRest readRest)
    {
        BeginPart(part);
        if (!Skip())
            return false;
        std::optional<size_t> trusted; // the entries before the first suspect one
        for (;;)
        {
            entryPending = true;
            std::string first;
            bool read = Text(first, endWord);
            if (read && first == endWord)
            {
                inEntry = false;
                return true;
            }
            Entry entry{};
            read = read && readRest(first, entry);
            if (!trusted && suspectFrom)
                trusted = entries.size();
            if (!read)
            {
                if (trusted)
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*trusted),
                                  entries.end());
                return false;
            }
            entries.push_back(std::move(entry));
            inEntry = false;
        }
    }

private:
    // The next line; endWord is null for a line that is no data.
    bool Next(std::wstring& text, const char* endWord);
    // Hands the next line, a datum, to use.
    template <typename Use> bool Data(Use use)
    {
        std::wstring line;
        if (!Next(line, ""))
            return false;
        use(line);
        return true;
    }
    bool BreakOff(std::string finding);
    void NoteOdd(const char* finding);

    ProfileFileReader& in;
    UserProfile::ReadOutcome& outcome;
    std::optional<size_t> suspectFrom; // where the first entry holding a keyword as data begins
    size_t entryStart = 0;
    bool entryPending = false; // the next line read begins an entry
    bool inEntry = false;
};

} // namespace Vorn
