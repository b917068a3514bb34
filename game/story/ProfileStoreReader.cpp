/*
 * Parses the units of a profile file into a store: the active player's name, the profiles, and
 * report texts for damage and oddities. All of it happens in the constructor, so the result is
 * ready once the object exists. The main loop looks for keyword lines and hands each record to its
 * own method. Where something is wrong, Damaged moves the reader to the next keyword, so one bad
 * record does not end the reading. Only the first damage and the first oddity are worded in full;
 * later ones are counted.
 */
#include "game/story/ProfileStoreReader.h"

#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Vorn
{

namespace
{

// How many times over the whole file reading may go: after damage a shifted reading goes back
// over lines already read, and this keeps that from going on and on.
constexpr size_t kRereadings = 4;

std::string LineText(size_t line)
{
    return "line " + std::to_string(line);
}

// A player's name as a report shows it: at most 32 characters, control characters and halves
// of surrogate pairs as "?".
std::string ShownName(const std::wstring& name)
{
    std::wstring shown = name.substr(0, 32);
    for (wchar_t& c : shown)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000))
            c = L'?';
    return Platform::WideToUtf8(shown);
}

} // namespace

ProfileStoreReader::ProfileStoreReader(std::string_view units, bool foldCrLf,
                                       const ProfileHost* profileHost)
    : reader(units, foldCrLf), host(profileHost), budget(kRereadings * units.size() + 2)
{
    Read();
}

bool ProfileStoreReader::Store::GivesMore(const Store& other) const
{
    // Compared from left to right: two whole profiles out of two beat one whole out of five, and
    // the active name decides only when both counts are equal.
    return std::make_tuple(wholeProfiles, profiles.size(), !activeUser.empty()) >
           std::make_tuple(other.wholeProfiles, other.profiles.size(), !other.activeUser.empty());
}

void ProfileStoreReader::Read()
{
    bool lineSeen = false;
    // Spend runs only for a line that was read, so reaching the end of the file costs nothing.
    for (std::wstring wide = reader.ReadWideLine(); !wide.empty() && Spend();
         wide = reader.ReadWideLine())
    {
        lineSeen = true;
        const size_t start = reader.LastLineStart();
        // The narrow copy serves only to recognize keywords. A line that is neither a keyword nor
        // a block word is passed over without a note, and so is a stray end_user_info.
        const std::string line = ProfileFileReader::Narrow(wide);
        if (!reader.LastLineProblem().empty())
            Damaged(start, start,
                    LineText(reader.LineNumberAt(start)) + ": " + reader.LastLineProblem(), "");
        else if (line == ProfileFileReader::kActiveUser)
            ReadActiveUser(start);
        else if (line == ProfileFileReader::kProfileStart)
            ReadProfile(start);
        else if (line != "end_user_info" && UserProfile::IsBlockWord(line))
            Damaged(start, start,
                    LineText(reader.LineNumberAt(start)) +
                        ": it is part of a player's record without the record's first line",
                    "");
    }
    if (reader.HalfCharacterLeft())
        Note("the file ends in half a character", "nothing");
    // Without this, units converted in the wrong way could pass as a whole but empty store, and
    // Deserialize would stop there. A file without a single line stays free of damage.
    if (lineSeen && !recordSeen)
        Note("it holds no player's record", "nothing");
}

bool ProfileStoreReader::Spend()
{
    // The inner min keeps the unsigned difference from wrapping when the position lies behind
    // spentTo: from 100 to 140 costs 40, from 100 to 90 costs 0.
    const size_t used = reader.Position() - std::min(reader.Position(), spentTo);
    spentTo = reader.Position();
    budget -= std::min(budget, used);
    if (budget > 0)
        return true;
    Note("reading it went over the same lines again and again", "the rest of the file");
    return false;
}

void ProfileStoreReader::ReadActiveUser(size_t start)
{
    recordSeen = true;
    const std::wstring name = reader.ReadWideLine();
    const std::string word = ProfileFileReader::Narrow(name);
    std::string problem = reader.LastLineProblem();
    // A problem of the name's line is told at that line, a missing name at the keyword's.
    size_t problemAt = reader.LastLineStart();
    // A keyword here means that the name's line is gone. Taking it as the name would swallow the
    // record it begins; as damage, the search resumes right after start and finds that keyword
    // again.
    if (name.empty() || word == ProfileFileReader::kActiveUser ||
        word == ProfileFileReader::kProfileStart)
    {
        problem = "the active player's name is missing";
        problemAt = start;
    }
    const std::string where =
        LineText(reader.LineNumberAt(problemAt)) + ", naming the active player";
    if (problem.empty())
    {
        // A later active_user record replaces the name given by an earlier one.
        store.activeUser = name;
        if (ProfileFileReader::CannotBeShown(name))
            NoteOdd(where + ": " + ProfileFileReader::kUnshownKept, 1);
        return;
    }
    Damaged(start, reader.LastLineStart(), where + ": " + problem, "the active player's name");
}

void ProfileStoreReader::ReadProfile(size_t start)
{
    recordSeen = true;
    auto profile = std::make_unique<UserProfile>(std::wstring(), false);
    const UserProfile::ReadOutcome outcome = profile->Read(reader, host);
    // Copied before the move below, after which profile is null.
    const std::wstring name = profile->GetName();
    // A damaged record still gives a profile with what was read of it, as long as the name is
    // known; a nameless one is dropped.
    if (!name.empty())
        store.profiles.push_back(std::move(profile));
    const std::string whose = name.empty() ? "a player's" : ShownName(name) + "'s";
    if (outcome.oddLines > 0)
        NoteOdd(LineText(reader.LineNumberAt(outcome.oddAt)) + ", in " + whose + " " +
                    outcome.oddPart + ": " + outcome.oddFinding,
                outcome.oddLines);
    if (outcome.whole)
    {
        ++store.wholeProfiles;
        return;
    }
    const std::string where = whose + " " + outcome.part;
    const std::string problem = reader.EndAt(outcome.foundAt)
                                    ? "the file ends in " + where
                                    : LineText(reader.LineNumberAt(outcome.foundAt)) + ", in " +
                                          where + ": " + outcome.finding;
    const std::string owner =
        name.empty() ? "the record of the player at " + LineText(reader.LineNumberAt(start))
                     : "the rest of " + whose + " record";
    // The search goes from the record's first line, not from where the damage was found, so a
    // keyword that Read already went past is found too.
    Damaged(start, outcome.lostFrom, problem, owner);
}

void ProfileStoreReader::Damaged(size_t resumeAfter, size_t lostFrom, const std::string& problem,
                                 const std::string& owner)
{
    // Done before anything else, also for damage that is merely counted: the main loop goes on
    // from where this leaves the reader.
    const bool resumed = reader.SkipToKeywordAfter(resumeAfter);
    if (!store.damage.empty())
    {
        Note(problem, owner);
        return;
    }
    const size_t first = reader.LineNumberAt(lostFrom);
    std::string lines;
    if (resumed)
    {
        const size_t last = reader.LineNumberAt(reader.Position()) - 1;
        if (last > first)
            lines = "lines " + std::to_string(first) + " to " + std::to_string(last);
        else if (last == first)
            lines = LineText(first);
    }
    else if (!reader.EndAt(lostFrom))
        lines = "lines " + std::to_string(first) + " to the end";
    const std::string separator = owner.empty() || lines.empty() ? "" : ", ";
    const std::string lost = owner + separator + lines;
    Note(problem, lost.empty() ? "nothing" : lost);
}

void ProfileStoreReader::NoteOdd(const std::string& first, size_t lines)
{
    if (oddLines == 0)
        firstOdd = first;
    oddLines += lines;
    // Both callers pass at least one line, so this cannot wrap. Calls with two lines and then one
    // give the first text and "2 more such lines".
    const size_t more = oddLines - 1;
    store.oddities = firstOdd;
    if (more > 0)
        store.oddities +=
            "; and " + std::to_string(more) + " more such line" + (more > 1 ? "s" : "");
}

void ProfileStoreReader::Note(const std::string& problem, const std::string& lost)
{
    if (!store.damage.empty())
    {
        ++moreDamage;
        // Built anew from firstDamage each time, so the counts do not pile up: a third damaged
        // place gives "2 more damaged places".
        store.damage = firstDamage + "; and " + std::to_string(moreDamage) + " more damaged place" +
                       (moreDamage > 1 ? "s" : "");
        return;
    }
    firstDamage = problem + "; lost: " + lost;
    store.damage = firstDamage;
}

} // namespace Vorn
