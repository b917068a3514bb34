/*
 * Keeps each player's unfinished board progress in a text file of one block per player, and moves
 * it to and from the game's remembered globals. Load reads the file into players, Recall takes a
 * player's record out into the globals, KeepRemembered puts the globals back, and Save writes
 * every record. Changes stay in memory until Save. The writer and the Reader must agree on the
 * line forms, since one line the Reader does not know makes it refuse the whole file.
 */
#include "game/story/KeptProgressFile.h"

#include "game/services/GameGlobals.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

namespace Vorn
{

namespace
{

// The first line must equal this exactly, so changing it makes existing files unreadable to
// Deserialize.
constexpr const char* kHeader = "tavik kept progress 1";

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// Each value ends at its line's end, so a break inside one would split it into a line the Reader
// refuses, and every player's progress would be lost with it. Serialize leaves out just the player
// whose record does not fit.
bool Fits(const std::wstring& player, const KeptProgress& progress)
{
    if (HasLineBreak(Platform::WideToUtf8(player)) || HasLineBreak(progress.level))
        return false;
    for (const FindListEntry& entry : progress.findList)
        for (const FindTarget& target : entry.targets)
            if (HasLineBreak(target.name))
                return false;
    return std::none_of(progress.placed.begin(), progress.placed.end(), HasLineBreak) &&
           std::none_of(progress.toggled.begin(), progress.toggled.end(), HasLineBreak) &&
           !(progress.foundBox && HasLineBreak(progress.foundBox->picture));
}

char Bit(bool value)
{
    return value ? '1' : '0';
}

void WriteProgress(std::ostringstream& out, const std::wstring& player,
                   const KeptProgress& progress)
{
    out << "player " << Platform::WideToUtf8(player) << '\n';
    // An empty level is left out because the Reader refuses a level line without a name.
    if (!progress.level.empty())
        out << "level " << progress.level << '\n';
    for (const FindListEntry& entry : progress.findList)
    {
        out << "entry " << Bit(entry.done) << ' ' << entry.strikeAlpha << ' '
            << entry.strikeProgress << '\n';
        // Targets carry no entry number; they must follow their entry line, as the Reader adds
        // them to the last entry read.
        for (const FindTarget& target : entry.targets)
            out << "target " << Bit(target.clicked) << ' ' << Bit(target.arrived) << ' '
                << target.name << '\n';
    }
    for (const std::string& piece : progress.placed)
        out << "placed " << piece << '\n';
    for (const std::string& thing : progress.toggled)
        out << "toggled " << thing << '\n';
    if (const auto& box = progress.foundBox)
        out << "box " << box->textId << (box->picture.empty() ? "" : " " + box->picture) << '\n';
    out << "end\n";
}

// The reader of the file's lines: one player's block at a time.
class Reader
{
public:
    // False with problem set at the first line that is not one the writer makes.
    bool Line(const std::string& line)
    {
        // Only the first space splits the line, so names may hold spaces: "target 1 0 red ball"
        // gives "target" and "1 0 red ball". A line without a space, such as "end", is all word.
        const size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        // A new kind of line needs a handler here as well as its output in WriteProgress.
        static const std::pair<const char*, bool (Reader::*)(const std::string&)> kLines[] = {
            {"player", &Reader::Player}, {"level", &Reader::Level},   {"entry", &Reader::Entry},
            {"target", &Reader::Target}, {"placed", &Reader::Placed}, {"toggled", &Reader::Toggled},
            {"box", &Reader::Box},       {"end", &Reader::End},
        };
        for (const auto& [name, read] : kLines)
            if (word == name)
                return (this->*read)(rest);
        return Fail("\"" + word + "\" is not a line of the file");
    }

    // Catches a file cut off inside a block, which would otherwise read without a problem.
    bool Finish() { return !open || Fail("the last player's block has no end"); }

    KeptProgressFile::Players players;
    std::string problem;
    std::vector<std::wstring> twice; // players listed more than once

private:
    bool Fail(const std::string& what)
    {
        problem = what;
        return false;
    }
    bool Player(const std::string& rest)
    {
        if (open)
            return Fail("a player's block has no end");
        player = Platform::Utf8ToWide(rest);
        if (!UserProfile::IsValidName(player))
            return Fail("a player's name is not one a player can have");
        open = true;
        // Starts the block empty, so nothing of the previous player's record carries over.
        progress = {};
        return true;
    }
    bool Level(const std::string& rest)
    {
        // A block may have one level line at most, and it must name a level.
        if (!open || !progress.level.empty() || rest.empty())
            return Fail("a level line out of place");
        progress.level = rest;
        return true;
    }
    bool Entry(const std::string& rest)
    {
        std::istringstream in(rest);
        std::string done;
        FindListEntry entry;
        // The done mark is read as text so that only "0" and "1" pass. Skipping white space must
        // then reach the end, which refuses extra words, and the ranges keep alpha within 0 to 255
        // and the strike within 0 to 1.
        if (!open || !(in >> done >> entry.strikeAlpha >> entry.strikeProgress) ||
            !ReadBit(done, entry.done) || !(in >> std::ws).eof() ||
            !InRange(entry.strikeAlpha, 255) || !InRange(entry.strikeProgress, 1))
            return Fail("a find-list line that does not read");
        progress.findList.push_back(std::move(entry));
        return true;
    }
    bool Target(const std::string& rest)
    {
        FindTarget target;
        // The places are fixed: a digit, a space, a digit, a space, then the name. A size of 5 is
        // the least that leaves one character for the name, as in "1 0 x".
        if (!open || progress.findList.empty() || rest.size() < 5 || rest[1] != ' ' ||
            rest[3] != ' ' || !ReadBit(rest.substr(0, 1), target.clicked) ||
            !ReadBit(rest.substr(2, 1), target.arrived))
            return Fail("a find-list object that does not read");
        target.name = rest.substr(4);
        progress.findList.back().targets.push_back(std::move(target));
        return true;
    }
    bool Placed(const std::string& rest)
    {
        if (!open || rest.empty())
            return Fail("a placed piece out of place");
        progress.placed.push_back(rest);
        return true;
    }
    bool Toggled(const std::string& rest)
    {
        if (!open || rest.empty())
            return Fail("an opened or shut thing out of place");
        progress.toggled.push_back(rest);
        return true;
    }
    // "box <text id>[ <picture>]"
    bool Box(const std::string& rest)
    {
        const size_t space = rest.find(' ');
        const std::string id = rest.substr(0, space);
        FoundItemBox box;
        // The number must use up the whole id: "12x" stops at the x and is refused, as is a value
        // too large for the id's type.
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), box.textId);
        if (!open || progress.foundBox || id.empty() || error != std::errc() ||
            end != id.data() + id.size())
            return Fail("a found-item box that does not read");
        if (space != std::string::npos)
            box.picture = rest.substr(space + 1);
        progress.foundBox = std::move(box);
        return true;
    }
    bool End(const std::string& rest)
    {
        // A block holds its level, or only a box to show wherever the player plays on.
        if (!open || !rest.empty() || (progress.level.empty() && !progress.foundBox))
            return Fail("a player's block ends out of place");
        open = false;
        // Must be asked before the block is stored, or every player would seem listed twice. The
        // search keeps a name listed three times from being noted twice.
        if (players.contains(player) &&
            std::find(twice.begin(), twice.end(), player) == twice.end())
            twice.push_back(player);
        // A later block replaces the earlier one whole; the two are not merged.
        players[player] = std::move(progress);
        return true;
    }
    static bool ReadBit(const std::string& text, bool& value)
    {
        if (text != "0" && text != "1")
            return false;
        value = text == "1";
        return true;
    }
    static bool InRange(float value, float top)
    {
        // The check for finite values also refuses NaN and infinity.
        return std::isfinite(value) && value >= 0 && value <= top;
    }

    bool open = false;
    std::wstring player;
    KeptProgress progress;
};

} // namespace

KeptProgressFile::KeptProgressFile(std::string filePath)
    : file("kept finds", std::move(filePath), kMaxFileBytes)
{
}

void KeptProgressFile::Load()
{
    // Emptied first, so a missing or unreadable file leaves no records from an earlier load.
    players.clear();
    std::string bytes, problem;
    const auto result = file.Read(bytes, problem);
    if (result == Platform::UserStoreFile::ReadResult::Missing)
        return;
    std::string note;
    // Bytes are parsed only after a full read; for other results the problem text comes from Read
    // itself.
    if (result == Platform::UserStoreFile::ReadResult::Read)
        players = Deserialize(bytes, problem, &note);
    if (!note.empty())
        file.Tell(note);
    if (!problem.empty())
        file.KeepAside(problem, "what was found on find lists and placed on mini-games before "
                                "the last end is found anew; nothing else is lost");
}

bool KeptProgressFile::Save()
{
    return file.Write(Serialize(players));
}

// The record leaves the map as it is handed out, so a second call for the same player answers
// nothing.
std::optional<KeptProgress> KeptProgressFile::Take(const std::wstring& player)
{
    const auto found = players.find(player);
    if (found == players.end())
        return std::nullopt;
    KeptProgress progress = std::move(found->second);
    players.erase(found);
    return progress;
}

void KeptProgressFile::Keep(const std::wstring& player, const KeptProgress& progress)
{
    // The same rule the Reader applies at a block's end: a level or a box must be there. A record
    // that fails it also erases what was kept for the player before.
    if (progress.HoldsAny() && (!progress.level.empty() || progress.foundBox))
        players[player] = progress;
    else
        players.erase(player);
}

void KeptProgressFile::KeepOnly(const std::vector<std::wstring>& names)
{
    // An empty list of names drops every record.
    std::erase_if(players, [&](const auto& kept)
                  { return std::find(names.begin(), names.end(), kept.first) == names.end(); });
}

void KeptProgressFile::Recall(const std::wstring& player, const std::string& currentLevel)
{
    // Taken out even when the level turns out not to match, so the finds of another board are
    // dropped here, not saved for later. Without a record the globals stay as they are.
    std::optional<KeptProgress> progress = Take(player);
    if (!progress)
        return;
    // The box shows on whatever board the player plays on.
    gRememberedFoundBox = progress->foundBox;
    if (progress->level != currentLevel)
        return;
    gAutoStartLevel = progress->level;
    gRememberedFindList = std::move(progress->findList);
    gRememberedPlaced = std::move(progress->placed);
    gRememberedToggled = std::move(progress->toggled);
}

void KeptProgressFile::KeepRemembered(const std::wstring& player)
{
    // The values follow the member order of KeptProgress. placed and toggled have the same type,
    // so swapping them would compile and mix up the two lists.
    Keep(player, KeptProgress{gAutoStartLevel, gRememberedFindList, gRememberedPlaced,
                              gRememberedToggled, gRememberedFoundBox});
}

std::string KeptProgressFile::Serialize(const Players& players)
{
    std::ostringstream out;
    out << kHeader << '\n';
    // With no players the result is just the header line, which Deserialize reads back as an empty
    // set.
    for (const auto& [player, progress] : players)
        if (Fits(player, progress))
            WriteProgress(out, player, progress);
    return out.str();
}

KeptProgressFile::Players KeptProgressFile::Deserialize(const std::string& bytes,
                                                        std::string& problem, std::string* note)
{
    std::istringstream in(bytes);
    std::string line;
    Reader reader;
    if (!std::getline(in, line) || line != kHeader)
        reader.problem = "it does not start with \"" + std::string(kHeader) + "\"";
    // The test order matters: a wrong header stops the loop before a line is read, and a refused
    // line ends it with its problem set.
    while (reader.problem.empty() && std::getline(in, line) && reader.Line(line))
    {
    }
    // Asked only when nothing failed before, so the first problem is the one reported.
    if (reader.problem.empty())
        reader.Finish();
    problem = reader.problem;
    // The note is written only when the whole file read well, so a caller gets a problem or a
    // note, not both.
    if (note && problem.empty() && !reader.twice.empty())
    {
        std::string names;
        for (const std::wstring& player : reader.twice)
            names += (names.empty() ? "" : ", ") + Platform::WideToUtf8(player);
        *note = (reader.twice.size() == 1 ? "a player is" : "players are") +
                std::string(" listed more than once (") + names +
                "); what was kept last for each is used";
    }
    // All or nothing: one bad line discards the players read before it too.
    return problem.empty() ? std::move(reader.players) : Players{};
}

} // namespace Vorn
