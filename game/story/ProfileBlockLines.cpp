/*
 * Takes the lines of one player's block from the reader and decides for each whether the block can
 * go on. The typed reads all pass through Next, which either hands over the line or ends the block
 * through BreakOff. The outcome is shared with the caller and filled along the way: the current
 * part, the odd lines and where the block broke.
 */
#include "game/story/ProfileBlockLines.h"

#include <utility>

namespace Vorn
{

ProfileBlockLines::ProfileBlockLines(ProfileFileReader& reader, UserProfile::ReadOutcome& result)
    : in(reader), outcome(result)
{
}

void ProfileBlockLines::BeginPart(const char* part)
{
    outcome.part = part;
    // Suspicion belongs to one part; kept longer, it would date a later loss back to a part that
    // ended well.
    suspectFrom.reset();
}

bool ProfileBlockLines::Skip()
{
    std::wstring ignored;
    return Next(ignored, nullptr);
}

bool ProfileBlockLines::Wide(std::wstring& text)
{
    if (!Next(text, ""))
        return false;
    if (ProfileFileReader::CannotBeShown(text))
        NoteOdd(ProfileFileReader::kUnshownKept);
    return true;
}

bool ProfileBlockLines::Text(std::string& text, const char* endWord)
{
    std::wstring line;
    if (!Next(line, endWord))
        return false;
    bool replaced = false;
    text = ProfileFileReader::Narrow(line, &replaced);
    if (replaced)
        NoteOdd("characters that are no single byte were read as their Windows-1251 bytes or as "
                "\"?\"");
    else if (ProfileFileReader::CannotBeShown(line))
        NoteOdd(ProfileFileReader::kUnshownKept);
    return true;
}

bool ProfileBlockLines::Int(int& value)
{
    return Data([&](const std::wstring& line) { value = ProfileFileReader::ToInt(line); });
}

bool ProfileBlockLines::Float(float& value)
{
    return Data([&](const std::wstring& line) { value = ProfileFileReader::ToFloat(line); });
}

bool ProfileBlockLines::Pair(float& x, float& y)
{
    return Data([&](const std::wstring& line) { ProfileFileReader::ToFloatPair(line, x, y); });
}

bool ProfileBlockLines::Next(std::wstring& text, const char* endWord)
{
    std::wstring line = in.ReadWideLine();
    // ReadPart sets the flag before an entry's first line. The start can only be noted after the
    // read, because blank lines are skipped on the way.
    if (entryPending)
    {
        entryStart = in.LastLineStart();
        entryPending = false;
        inEntry = true;
    }
    const std::string word = ProfileFileReader::Narrow(line);
    // The reader skips blank lines, so an empty result means that the file has ended.
    if (line.empty())
        return BreakOff("the file ends there");
    if (in.LastLineState() != ProfileFileReader::LineState::Text)
        return BreakOff(in.LastLineProblem());
    if (word == ProfileFileReader::kProfileStart)
        return BreakOff("another player's record begins there");
    if (word == ProfileFileReader::kActiveUser)
        return BreakOff("the line naming the active player comes there");
    // A block keyword taken as data hints that the part lost its end line. Only the first is kept,
    // and it points to the start of its entry, as the whole entry is in doubt.
    if (endWord && word != endWord && !suspectFrom && UserProfile::IsBlockWord(word))
        suspectFrom = inEntry ? entryStart : in.LastLineStart();
    text = std::move(line);
    return true;
}

void ProfileBlockLines::NoteOdd(const char* finding)
{
    // Every odd line is counted, but only the first is described.
    if (outcome.oddLines++ > 0)
        return;
    outcome.oddAt = in.LastLineStart();
    outcome.oddPart = outcome.part;
    outcome.oddFinding = finding;
}

bool ProfileBlockLines::BreakOff(std::string finding)
{
    outcome.whole = false;
    outcome.finding = std::move(finding);
    outcome.foundAt = in.LastLineStart();
    // The loss starts at the earliest doubtful place: the first suspect entry, else the entry
    // being read, else this line.
    outcome.lostFrom = suspectFrom ? *suspectFrom : inEntry ? entryStart : in.LastLineStart();
    return false;
}

} // namespace Vorn
