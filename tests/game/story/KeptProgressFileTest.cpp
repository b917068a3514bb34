/*
 * Checks how a player's half-finished level survives a restart, at two depths. The first tests
 * turn a map of players into text with Serialize and read it back with Deserialize, so they need
 * no disk. The later ones run a KeptProgressFile over a real folder: progress goes in through Keep
 * or KeepRemembered, reaches the disk at Save, and comes back in a second object through Load and
 * then Take or Recall. KeepRemembered and Recall work on process-wide globals, so the fixture
 * clears those before and after each test, and tests clear them midway to play a new start.
 */
#include "game/story/KeptProgressFile.h"
#include "game/services/GameGlobals.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Vorn::FindListEntry;
using Vorn::KeptProgress;
using Vorn::KeptProgressFile;

// The level of ToolCorner(). Recall gives finds back only when asked for this same path, so the
// tests pass it for a match and another path for a mismatch.
constexpr const char* kStall = "data/levels/level_8_stall/level_8_stall_cutting_pliers.xml";

// A level left half done: the first entry is found and fully struck out, the second still waits
// for its oil can. Each call builds a fresh value, so a test may change its copy freely.
KeptProgress ToolCorner()
{
    KeptProgress progress;
    progress.level = kStall;
    FindListEntry hammer;
    hammer.targets = {{"hammer", true, true}};
    hammer.done = true;
    hammer.strikeAlpha = 255;
    hammer.strikeProgress = 1;
    FindListEntry ropeOrOil;
    // The two flags differ for the rope and are both off for the oil can, so a reader that swapped
    // or dropped a flag would give another text in Shown.
    ropeOrOil.targets = {{"rope", true, false}, {"oil can", false, false}};
    progress.findList = {hammer, ropeOrOil};
    return progress;
}

// What a progress holds, as one text to compare.
std::string Shown(const KeptProgress& progress)
{
    std::string text = progress.level + ":";
    for (const FindListEntry& entry : progress.findList)
    {
        text += " [" + std::to_string(entry.done) + " " + std::to_string(entry.strikeAlpha) + " " +
                std::to_string(entry.strikeProgress);
        // The two flags are printed side by side as digits: the hammer gives "hammer=11", the rope
        // "rope=10" and the oil can "oil can=00".
        for (const Vorn::FindTarget& target : entry.targets)
            text += " " + target.name + "=" + std::to_string(target.clicked) +
                    std::to_string(target.arrived);
        text += "]";
    }
    for (const std::string& piece : progress.placed)
        text += " placed " + piece;
    for (const std::string& thing : progress.toggled)
        text += " toggled " + thing;
    // A missing box adds nothing, while a box without a picture still adds its number: bareBox in
    // the first test gives " box -7 " with nothing after the last blank. A lost box therefore
    // can't pass for an empty one.
    if (progress.foundBox)
        text +=
            " box " + std::to_string(progress.foundBox->textId) + " " + progress.foundBox->picture;
    return text;
}

// The players cover the shapes a progress can take: finds, placed pieces, toggled things, a box
// beside finds and a box without any level. One passing round trip shows that no part needs
// another to be there.
TEST(KeptProgressFileTest, ReadsBackWhatItWrites)
{
    KeptProgress puzzle;
    puzzle.level = "data/levels/level_8_photo_puzzle/level_8_photo_puzzle.xml";
    puzzle.placed = {"0", "3", "shirt_contour"};
    KeptProgress laser;
    laser.level = "data/levels/level_18_laser_barrier_game/level_18_laser_barrier_game.xml";
    laser.placed = {"0 17", "3 42"}; // words with spaces
    KeptProgress flat;
    flat.level = "data/levels/level_1_flat/level_1_flat.xml";
    flat.toggled = {"drawer", "telek"}; // nothing found, only opened and shut
    // A box still to show: with its level, alone, and one without a picture.
    KeptProgress shelf = ToolCorner();
    shelf.foundBox = Vorn::FoundItemBox{"images/levels/level_2_hero_room_crow_bar/crow bar", 1043};
    KeptProgress boxOnly;
    boxOnly.foundBox = Vorn::FoundItemBox{"images/interface/icons/scotch_tape_big", 3040};
    KeptProgress bareBox;
    bareBox.foundBox = Vorn::FoundItemBox{"", -7};
    // One key holds blanks and a letter outside ASCII, so a name must be read to the end of its
    // line and survive the change of encoding.
    const KeptProgressFile::Players players = {
        {L"Dora", flat},  {L"Anna", ToolCorner()}, {L"J\u00f6rg van Dijk", puzzle},
        {L"Zoe", laser},  {L"Eve", shelf},         {L"Finn", boxOnly},
        {L"Gus", bareBox}};
    std::string problem;
    const auto back = KeptProgressFile::Deserialize(KeptProgressFile::Serialize(players), problem);
    EXPECT_EQ(problem, "");
    // The loop below visits just the players that were written, so an extra player in the result
    // would show up here and nowhere else.
    ASSERT_EQ(back.size(), players.size());
    for (const auto& [player, progress] : players)
        EXPECT_EQ(Shown(back.at(player)), Shown(progress));
}

// A text that can't be put on one line costs its own player's record, and the other players are
// still written and read.
TEST(KeptProgressFileTest, LeavesOutABoardWhoseNamesBreakTheLine)
{
    KeptProgress broken = ToolCorner();
    // Written as it stands, this name would put a line "end" in the middle of the record, which is
    // the line that closes a player's block.
    broken.findList[1].targets[0].name = "rope\nend";
    std::string problem;
    const auto back = KeptProgressFile::Deserialize(
        KeptProgressFile::Serialize({{L"Anna", broken}, {L"Ben", ToolCorner()}}), problem);
    // No problem is reported, because the bad record was left out while writing and the bytes that
    // were written are sound.
    EXPECT_EQ(problem, "");
    EXPECT_EQ(back.count(L"Anna"), 0u);
    EXPECT_EQ(back.count(L"Ben"), 1u);
}

// Every damage reads as nothing kept, with a reason.
TEST(KeptProgressFileTest, DamagedBytesKeepNothing)
{
    const std::string good = KeptProgressFile::Serialize({{L"Anna", ToolCorner()}});
    // A start that already has a player and a level. Most cases below add one wrong line and then
    // "end", so that the wrong line is what gets refused and not a missing end.
    const std::string head = "tavik kept progress 1\nplayer Anna\nlevel a.xml\n";
    // The numbers sit just past a limit, such as 256 for a strike alpha that goes to 255. In the
    // last case find gives 21, so 30 characters are kept: the first line with its line feed and
    // "player A". A NUL and "na" follow, which makes a name with a NUL inside. That NUL needs
    // std::string(1, '\0'), since a plain literal would end at it.
    const std::string cases[] = {
        "",
        "tavik kept progress 2\n",
        good.substr(0, good.size() - 4), // cut before its end line
        good.substr(0, good.size() / 2),
        head + "entry 2 0 0\nend\n",
        head + "entry 1 256 1\nend\n",
        head + "entry 1 nan 1\nend\n",
        head + "entry 1 255 1.5\nend\n",
        head + "entry 1 255 1 extra\nend\n",
        head + "target 1 1 hammer\nend\n", // an object before its line
        head + "entry 0 0 0\ntarget 1 hammer\nend\n",
        head + "placed\nend\n",
        head + "toggled\nend\n",
        "tavik kept progress 1\ntoggled drawer\n",
        "tavik kept progress 1\nplaced 3\n",
        head + "level b.xml\nend\n",
        head + "player Ben\nend\n",
        head + "dance\nend\n",
        head + "box\nend\n",
        head + "box 3040x pic\nend\n",
        head + "box  pic\nend\n",
        head + "box 99999999999 pic\nend\n",
        head + "box 1 a\nbox 2 b\nend\n", // two boxes
        "tavik kept progress 1\nbox 1 a\n",
        "tavik kept progress 1\nplayer Anna\nend\n", // no level
        "tavik kept progress 1\nplayer \nlevel a.xml\nend\n",
        "tavik kept progress 1\nentry 0 0 0\n",
        "tavik kept progress 1\nend\n",
        head.substr(0, head.find('\n') + 9) + std::string(1, '\0') + "na\nlevel a.xml\nend\n",
    };
    for (const std::string& bytes : cases)
    {
        // A new string for each case, so a reason left from the case before can't satisfy the
        // check that one was given.
        std::string problem;
        EXPECT_TRUE(KeptProgressFile::Deserialize(bytes, problem).empty()) << bytes;
        EXPECT_NE(problem, "") << bytes;
    }
}

// Gives each test an empty folder and empty remembered globals. The tests play a restart by
// letting one KeptProgressFile go, calling Forget and loading a second one from the same path.
class KeptProgressFileOnDiskTest : public ::testing::Test
{
protected:
    KeptProgressFileOnDiskTest()
        : folder(fs::path(testing::TempDir()) / ("kept_" + std::to_string(getpid())))
    {
        fs::create_directories(folder);
        // An earlier test in the same process may have left something in the globals, and
        // KeepRemembered would then store it for the wrong player.
        Forget();
    }
    ~KeptProgressFileOnDiskTest() override
    {
        Forget();
        // The overload with an error code doesn't throw, which matters in a destructor: an
        // exception leaving it would end the whole test program.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // Empties the five globals that KeepRemembered reads and Recall fills. In the middle of a test
    // it stands for the end of the process, after which only the file knows anything.
    static void Forget()
    {
        Vorn::gAutoStartLevel.clear();
        Vorn::gRememberedFindList.clear();
        Vorn::gRememberedPlaced.clear();
        Vorn::gRememberedToggled.clear();
        Vorn::gRememberedFoundBox.reset();
    }
    fs::path Path() const { return folder / KeptProgressFile::kFileName; }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // bytes are on disk before a Load follows.
    void Write(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted before a
        // test compares the list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The process id keeps test programs that run side by side apart. Tests within one process
    // share the path, so the destructor has to clear it for the next one.
    fs::path folder;
};

TEST_F(KeptProgressFileOnDiskTest, TheRememberedFindsComeBackAtTheSameLevelOnly)
{
    {
        KeptProgressFile file(Path().string());
        Vorn::gAutoStartLevel = kStall;
        Vorn::gRememberedFindList = ToolCorner().findList;
        Vorn::gRememberedToggled = {"cupboard"};
        // Takes the level, the finds and the toggled things from the globals and files them under
        // this player. Nothing is on disk until Save.
        file.KeepRemembered(L"Anna");
        ASSERT_TRUE(file.Save());
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"kept.dat"}) << "no temporary left";
    Forget();
    KeptProgressFile file(Path().string());
    file.Load();
    // Asking for a player without a record leaves the globals empty and must not use up the record
    // of the other player, which is recalled next.
    file.Recall(L"Ben", kStall);
    EXPECT_EQ(Vorn::gAutoStartLevel, "");
    file.Recall(L"Anna", kStall);
    // The toggled list is left empty here because ToolCorner() has none; it is checked by itself
    // below.
    EXPECT_EQ(Shown({Vorn::gAutoStartLevel, Vorn::gRememberedFindList, {}, {}, {}}),
              Shown(ToolCorner()));
    EXPECT_EQ(Vorn::gRememberedToggled, std::vector<std::string>{"cupboard"});
    Forget();
    file.Recall(L"Anna", kStall);
    EXPECT_EQ(Vorn::gAutoStartLevel, "") << "recalled once";

    // Kept for a level the player has left since: dropped.
    file.Keep(L"Anna", ToolCorner());
    // Asking at another level gives nothing and also uses the record up, which is why the right
    // level gets nothing just after. Old finds can't come back when the player returns later.
    file.Recall(L"Anna", "data/levels/level_8_stable_inside/level_8_stable_inside.xml");
    EXPECT_EQ(Vorn::gAutoStartLevel, "");
    file.Recall(L"Anna", kStall);
    EXPECT_EQ(Vorn::gAutoStartLevel, "");
}

// A found-item box still to show comes back once, whatever level the player is at by then
// (the end may have moved the player on), and is kept alone when nothing else is.
TEST_F(KeptProgressFileOnDiskTest, ABoxStillToShowComesBackOnceAtAnyLevel)
{
    const Vorn::FoundItemBox box{"images/interface/icons/scotch_tape_big", 3040};
    {
        KeptProgressFile file(Path().string());
        Vorn::gRememberedFoundBox = box; // no level remembered beside it
        file.KeepRemembered(L"Anna");
        ASSERT_TRUE(file.Save());
    }
    Forget();
    KeptProgressFile file(Path().string());
    file.Load();
    // The box is tied to its player even though it isn't tied to a level.
    file.Recall(L"Ben", kStall);
    EXPECT_FALSE(Vorn::gRememberedFoundBox);
    file.Recall(L"Anna", "data/levels/level_10_house_steps/level_10_house_steps.xml");
    EXPECT_EQ(Vorn::gRememberedFoundBox, box);
    // The record had no level, so the box comes back without making the game start at one.
    EXPECT_EQ(Vorn::gAutoStartLevel, "");
    Forget();
    file.Recall(L"Anna", "data/levels/level_10_house_steps/level_10_house_steps.xml");
    EXPECT_FALSE(Vorn::gRememberedFoundBox) << "recalled once";

    // With the finds of a level left since: the box comes back, the finds do not.
    KeptProgress shelf = ToolCorner();
    shelf.foundBox = box;
    file.Keep(L"Anna", shelf);
    file.Recall(L"Anna", "data/levels/level_8_stable_inside/level_8_stable_inside.xml");
    EXPECT_EQ(Vorn::gRememberedFoundBox, box);
    EXPECT_TRUE(Vorn::gRememberedFindList.empty());
}

// Keep is also the way a record goes away: progress without a single find replaces what was kept
// before with nothing.
TEST_F(KeptProgressFileOnDiskTest, NothingFoundIsNotKept)
{
    // Only the clicked flags are cleared. The hammer's entry stays done and struck out, so the
    // test also shows that those fields alone don't count as something found.
    KeptProgress untouched = ToolCorner();
    for (FindListEntry& entry : untouched.findList)
        for (Vorn::FindTarget& target : entry.targets)
            target.clicked = false;
    KeptProgressFile file(Path().string());
    file.Keep(L"Anna", ToolCorner());
    file.Keep(L"Ben", ToolCorner());
    file.Keep(L"Anna", untouched);
    // The list may name players without a record, such as the third name here, and it creates none
    // for them. A kept player who is not in the list is dropped.
    file.KeepOnly({L"Anna", L"Cleo"});
    EXPECT_FALSE(file.Take(L"Anna"));
    EXPECT_FALSE(file.Take(L"Ben")) << "a player no longer there";
}

// A damaged file costs only its finds: one line, the file kept aside, the next save whole.
TEST_F(KeptProgressFileOnDiskTest, ADamagedFileIsKeptAsideWithOneLine)
{
    // Broken in two ways: the entry line has one number where three belong, and the closing "end"
    // is absent.
    const std::string damaged = "tavik kept progress 1\nplayer Anna\nlevel a.xml\nentry 7\n";
    Write(damaged);
    WarningCapture warnings;
    KeptProgressFile file(Path().string());
    file.Load();
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("kept.dat"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[0].find("found anew"), std::string::npos) << warnings.lines[0];
    EXPECT_FALSE(file.Take(L"Anna"));
    file.Keep(L"Anna", ToolCorner());
    EXPECT_TRUE(file.Save());
    // The file beside it must hold the damaged bytes exactly, so that nothing is lost when Save
    // then writes a good file under the usual name.
    std::ifstream aside(Path().string() + ".unreadable", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    KeptProgressFile again(Path().string());
    again.Load();
    // Still the one line from the first Load, so the file written after the damage reads without
    // complaint.
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_TRUE(again.Take(L"Anna"));
}

// A player listed more than once (two files joined by hand or by a tool): what was kept last
// for each is used, and one line names them.
TEST_F(KeptProgressFileOnDiskTest, APlayerListedTwiceIsToldInOneLine)
{
    KeptProgress first = ToolCorner();
    // The first record has one entry and the later one has two, so the test can tell which of them
    // was used.
    first.findList.pop_back();
    const std::string anna = KeptProgressFile::Serialize({{L"Anna", first}});
    const std::string annaAgain = KeptProgressFile::Serialize({{L"Anna", ToolCorner()}});
    const std::string ben = KeptProgressFile::Serialize({{L"Ben", ToolCorner()}});
    // Drops the first line, which may stand once at the top of a file. What is left is a player's
    // block with its own "end", ready to be joined to another file.
    const auto blocks = [](const std::string& file) { return file.substr(file.find('\n') + 1); };
    const struct
    {
        std::string bytes;
        const char* told; // empty: nothing is told
    } cases[] = {
        {anna + blocks(annaAgain), "a player is listed more than once (Anna)"},
        {anna + blocks(ben) + blocks(annaAgain) + blocks(ben),
         "players are listed more than once (Anna, Ben)"},
        {anna + blocks(ben), ""},
    };
    for (const auto& c : cases)
    {
        Write(c.bytes);
        WarningCapture warnings;
        KeptProgressFile file(Path().string());
        file.Load();
        if (std::string(c.told).empty())
            EXPECT_TRUE(warnings.lines.empty()) << c.bytes;
        else
        {
            ASSERT_EQ(warnings.lines.size(), 1u) << c.bytes;
            EXPECT_EQ(warnings.lines[0], "kept finds file " + Path().string() + ": " + c.told +
                                             "; what was kept last for each is used");
        }
        const auto kept = file.Take(L"Anna");
        ASSERT_TRUE(kept) << c.bytes;
        // When nothing is told there is just one record for this player, the short one. Otherwise
        // the last record must have won.
        EXPECT_EQ(Shown(*kept), Shown(std::string(c.told).empty() ? first : ToolCorner()));
        // Take must find the second player whenever the joined file names that player. The first
        // case doesn't, and there an empty answer is right.
        EXPECT_TRUE(file.Take(L"Ben") || c.bytes.find("Ben") == std::string::npos);
        // A repeated player is no damage: the file is used as it is and not moved aside.
        EXPECT_FALSE(fs::exists(Path().string() + ".unreadable"));
    }
}

// On a first start there is no file yet, so Load must stay silent and leave the store empty.
TEST_F(KeptProgressFileOnDiskTest, AMissingFileIsAFirstStart)
{
    WarningCapture warnings;
    KeptProgressFile file(Path().string());
    file.Load();
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_FALSE(file.Take(L"Anna"));
}

// Past the bound nothing is written: the file stays as it was, told once.
TEST_F(KeptProgressFileOnDiskTest, ASaveOverTheBoundLeavesTheFile)
{
    KeptProgressFile file(Path().string());
    file.Keep(L"Anna", ToolCorner());
    ASSERT_TRUE(file.Save());
    const std::string before = KeptProgressFile::Serialize({{L"Anna", ToolCorner()}});
    KeptProgress huge = ToolCorner();
    // This one name is as long as a whole file may be, so with the lines around it the text is
    // sure to pass the bound.
    huge.findList[0].targets[0].name.assign(KeptProgressFile::kMaxFileBytes, 'h');
    file.Keep(L"Ben", huge);
    WarningCapture warnings;
    EXPECT_FALSE(file.Save());
    // The second refusal returns false like the first but adds no second line.
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(warnings.lines.size(), 1u);
    std::ifstream in(Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

} // namespace
