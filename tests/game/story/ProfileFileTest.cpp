/*
 * Checks how ProfileManager writes the players to a UTF-16 text file and reads them back, first in
 * memory and then on disk. The memory tests feed Serialize's bytes, often edited on purpose, to
 * Deserialize, whose result is an empty string or a description of the damage. The disk tests
 * build a store on a path, which loads at once, and then look at the file, its neighbours, the
 * warnings and the messages given to the fake host. AddProfile saves immediately and the
 * destructor saves again, so the scopes in these tests mark where a run of the game ends.
 */
#include "FakeProfileHost.h"
#include "UserToolCopies.h"

#include "game/services/GameTextLines.h"
#include "game/story/ProfileManager.h"

#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Vorn::InventoryItemRecord;
using Vorn::PlacedObjectRecord;
using Vorn::ProfileManager;
using Vorn::UserProfile;

// A store that lives in memory only (no file path).
class ProfileFileTest : public ::testing::Test
{
protected:
    // Each call makes a separate store over the same host, so a test can write with one and read
    // with another and nothing passes between them but the bytes.
    ProfileManager Store() { return ProfileManager(&host, ""); }

    // Stores are given its address. It lives in the fixture, so it outlasts the stores that are
    // local to a test body.
    VornTest::FakeProfileHost host;
};

// Every field of a profile, with texts that the file's line rules would change unescaped.
void FillEveryField(UserProfile& profile)
{
    // Holds a backslash followed by an n and also a real tab. A writer that didn't escape the
    // backslash would have the reader turn the first into a line feed.
    profile.SetCurrentLevel("data\\levels\\new\\tab\there.xml");
    profile.UnlockZone("to_bar");
    profile.UnlockZone("to_bar");
    // The bytes above 0x7F make sure that narrow text comes back from UTF-16 as the same bytes.
    profile.DisableZone("zone \xE7\xEE\xED\xE0");
    profile.EnableZone("to_wing");
    // The text given here doesn't reach the file; the id does. A reader asks the host for text
    // 311, as the round trip test shows.
    profile.LockZone("window", 311, L"ignored");
    // The capitals in the level path are part of the test: the object is kept under
    // "data/levels/a.xml".
    profile.AddAddedObject({"Data/Levels/A.xml", "Images/Stair", 12.5f, -3, 2});
    profile.SetFlag("", "");
    profile.SetFlag("music_volume", "0.500000");
    profile.SetFlag("seif_opened", "yes");
    auto item = std::make_unique<InventoryItemRecord>(4100);
    item->name = "crow_bar";
    item->imagePath = "images/items/crow_bar";
    item->x = 217;
    // A quarter is exact in binary and in six decimals, so the position can be compared with ==
    // after a round trip.
    item->y = 670.25f;
    profile.AddItem(std::move(item), false);
    profile.AddCpcNote("", 6000);
    // The key ends in a backslash and an n, two characters, which must not come back as a line
    // feed.
    profile.AddCpcNote("key\\n", 6001);
}

// Compares what the format keeps unchanged. Flags and the texts of locked zones are not compared,
// since an empty flag name comes back as "empty" and the text comes from the host, so a test that
// depends on them has to check them itself.
void ExpectSameProfile(const UserProfile& a, const UserProfile& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetCurrentLevel(), b.GetCurrentLevel());
    EXPECT_EQ(a.UnlockedZones(), b.UnlockedZones());
    EXPECT_EQ(a.DisabledZones(), b.DisabledZones());
    EXPECT_EQ(a.EnabledZones(), b.EnabledZones());
    // The sizes are asserted before the elements are read, because a shorter list in b would
    // otherwise be indexed past its end. A failed ASSERT leaves this helper, not the calling test.
    ASSERT_EQ(a.LockedZones().size(), b.LockedZones().size());
    for (size_t i = 0; i < a.LockedZones().size(); ++i)
    {
        EXPECT_EQ(a.LockedZones()[i].zone, b.LockedZones()[i].zone);
        EXPECT_EQ(a.LockedZones()[i].textId, b.LockedZones()[i].textId);
    }
    // Shared by the added and the deleted objects. An ASSERT in here leaves only the lambda, so
    // the comparison of the other lists still goes on.
    auto sameObjects = [](const auto& x, const auto& y)
    {
        ASSERT_EQ(x.size(), y.size());
        for (size_t i = 0; i < x.size(); ++i)
        {
            EXPECT_EQ(x[i].level, y[i].level);
            EXPECT_EQ(x[i].image, y[i].image);
            EXPECT_EQ(x[i].x, y[i].x);
            EXPECT_EQ(x[i].y, y[i].y);
            EXPECT_EQ(x[i].layer, y[i].layer);
        }
    };
    sameObjects(a.AddedObjects(), b.AddedObjects());
    sameObjects(a.DeletedObjects(), b.DeletedObjects());
    ASSERT_EQ(a.Items().size(), b.Items().size());
    for (size_t i = 0; i < a.Items().size(); ++i)
    {
        EXPECT_EQ(a.Items()[i]->name, b.Items()[i]->name);
        EXPECT_EQ(a.Items()[i]->imagePath, b.Items()[i]->imagePath);
        EXPECT_EQ(a.Items()[i]->x, b.Items()[i]->x);
        EXPECT_EQ(a.Items()[i]->y, b.Items()[i]->y);
        EXPECT_EQ(a.Items()[i]->textId, b.Items()[i]->textId);
    }
    ASSERT_EQ(a.GetCpcNotes().size(), b.GetCpcNotes().size());
    for (size_t i = 0; i < a.GetCpcNotes().size(); ++i)
    {
        EXPECT_EQ(a.GetCpcNotes()[i].key, b.GetCpcNotes()[i].key);
        EXPECT_EQ(a.GetCpcNotes()[i].noteId, b.GetCpcNotes()[i].noteId);
    }
}

TEST_F(ProfileFileTest, EveryFieldRoundTrips)
{
    // Must be set before Deserialize runs, since the text of a locked zone is looked up by its id
    // while reading.
    host.texts[311] = L"It is locked.";
    ProfileManager store = Store();
    // The name mixes Cyrillic letters, a backslash before an n, and a character that takes two
    // UTF-16 units, so it tries both the escaping and the surrogate pairs.
    ASSERT_TRUE(store.AddProfile(L"\x410\x43D\x43D\x430 \\n\U0001F600"));
    ASSERT_TRUE(store.AddProfile(L"Bob"));
    FillEveryField(*store.FindProfile(L"Bob"));
    // Adding a player makes that player active, so the first one is chosen again here to show that
    // the active name is read from the file and isn't just the last player.
    store.SetActiveUser(L"\x410\x43D\x43D\x430 \\n\U0001F600");

    ProfileManager copy = Store();
    copy.Deserialize(store.Serialize());
    EXPECT_EQ(copy.GetActiveUserName(), store.GetActiveUserName());
    ASSERT_EQ(copy.GetProfileCount(), 2);
    for (int i = 0; i < 2; ++i)
        ExpectSameProfile(*store.FindProfile(store.GetProfileName(i)),
                          *copy.FindProfile(copy.GetProfileName(i)));
    // The few fields the format itself changes.
    const UserProfile& bob = *copy.FindProfile(L"Bob");
    EXPECT_EQ(bob.LockedZones()[0].text, L"It is locked.");
    EXPECT_EQ(bob.GetFlag(""), "no_flag");
    EXPECT_EQ(bob.GetFlag("empty"), "empty");
    EXPECT_EQ(bob.AddedObjects()[0].level, "data/levels/a.xml");
    // And a second round gives the same bytes.
    EXPECT_EQ(copy.Serialize(), store.Serialize());
}

TEST_F(ProfileFileTest, LayoutIsUtf16LinesWithSixDecimals)
{
    ProfileManager store = Store();
    store.AddProfile(L"Anna");
    store.FindProfile(L"Anna")->AddAddedObject({"a", "b", 12.5f, -3, 2});
    // An empty name can't stand as an empty line, so the zone is expected below as "empty_zone".
    store.FindProfile(L"Anna")->UnlockZone("");
    const std::wstring text = Vorn::DecodeUtf16Le(store.Serialize());
    // rfind with position 0 can match only at the very start, so this fixes the first lines of the
    // file. The spelling "curent_level" is the one the format writes.
    EXPECT_EQ(text.rfind(L"active_user\nAnna\nstart_user_info\nAnna\ncurent_level\nempty\n", 0),
              0u);
    EXPECT_NE(text.find(L"start_added_objects\na\nb\n12.500000 -3.000000\n2\nend_added_objects"),
              std::wstring::npos);
    // The test never added this object, so a new profile starts with it. It isn't among the added
    // objects, since the check above shows that part holding just the one from the test.
    EXPECT_NE(text.find(L"data/levels/level_19_secret_shed_inside/level_19_secret_shed_inside.xml\n"
                        L"images/levels/level_19_secret_shed_inside/taurus_sleeping\n"),
              std::wstring::npos);
    EXPECT_NE(text.find(L"start_unlocked_zones\nempty_zone\nend_unlocked_zones"),
              std::wstring::npos);
    // Lines end in a line feed alone and no line is empty, so an empty value must have been
    // replaced by a word.
    EXPECT_EQ(text.find(L'\r'), std::wstring::npos);
    EXPECT_EQ(text.find(L"\n\n"), std::wstring::npos);
    EXPECT_EQ(text.back(), L'\n');
}

TEST_F(ProfileFileTest, NoActivePlayerAndACutOffBlockReadBackStable)
{
    ProfileManager store = Store();
    store.AddProfile(L"Anna");
    store.AddProfile(L"Bob");
    // No active player is a valid state even with players in the store, and it has to come back as
    // such and not as the first or last player.
    store.SetActiveUser(L"");
    ProfileManager copy = Store();
    copy.Deserialize(store.Serialize());
    EXPECT_EQ(copy.GetProfileCount(), 2);
    EXPECT_EQ(copy.GetActiveUserName(), L"");

    // A file that ends right after a block's first line has no usable profile in it.
    std::string cut;
    // Builds UTF-16 by hand for plain ASCII: the low byte is the character and the high byte is
    // zero.
    for (char c : std::string("active_user\nAnna\nstart_user_info\n"))
        cut += {c, '\0'};
    // Reading replaces what the store held. The two players from before are gone, although the new
    // bytes give none to put in their place.
    copy.Deserialize(cut);
    EXPECT_EQ(copy.GetProfileCount(), 0);
    ProfileManager again = Store();
    again.Deserialize(copy.Serialize());
    EXPECT_EQ(again.Serialize(), copy.Serialize());
}

TEST_F(ProfileFileTest, FilesOfTheOldWriterStillRead)
{
    // Unescaped, with a tab, empty lines and sections cut off by the end of the file.
    const std::wstring old =
        L"active_user\nAnna\n\nstart_user_info\nAnna\ncurent_level\n"
        L"data/levels/a.xml\nstart_unlocked_zones\nz\ttab\nend_unlocked_zones\n"
        L"start_disabled_zones\nd";
    // The text is ASCII, so a zero byte after each character makes it UTF-16 with the low byte
    // first.
    std::string bytes;
    for (wchar_t c : old)
        bytes += {static_cast<char>(c), '\0'};
    ProfileManager store = Store();
    store.Deserialize(bytes);
    ASSERT_EQ(store.GetProfileCount(), 1);
    const UserProfile& anna = *store.GetActiveProfile();
    EXPECT_EQ(anna.GetCurrentLevel(), "data/levels/a.xml");
    // A raw tab in an unescaped file is read as four blanks. Serialize escapes tabs, so a tab in a
    // file it wrote comes back as a tab.
    EXPECT_EQ(anna.UnlockedZones(), std::vector<std::string>{"z    tab"});
    // The bytes end inside this part, without a line feed or an end line, and the zone read so far
    // is kept. The parts that would have followed are simply empty.
    EXPECT_EQ(anna.DisabledZones(), std::vector<std::string>{"d"});
    EXPECT_TRUE(anna.EnabledZones().empty());
}

TEST_F(ProfileFileTest, SaveReplacesTheFileAndAMissingFileSetsDefaultVolumes)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("profile_file_test_" + std::to_string(getpid()));
    // Clears what an aborted run with the same process id may have left, since the test needs the
    // file to be missing at first.
    fs::remove_all(folder);
    // The folder in the middle doesn't exist yet either, so the save has to create it.
    const std::string path = (folder / "Tavik" / "save.dat").string();
    {
        ProfileManager store(&host, path);
        // With no file to read, the constructor sets both volumes itself.
        EXPECT_EQ(host.musicVolume, 0.8);
        EXPECT_EQ(host.sfxVolume, 0.8);
        store.AddProfile(L"Anna");
        ASSERT_TRUE(store.Save());
        store.AddProfile(L"Bob");
    } // the destructor writes once more
    // One entry in the folder means that the saves left no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Tavik"), fs::directory_iterator()), 1);
    // A value the store would not set by itself, so any volume applied during the next load would
    // be noticed.
    host.musicVolume = -1;
    ProfileManager again(&host, path);
    EXPECT_EQ(again.GetProfileCount(), 2);
    EXPECT_EQ(again.GetActiveUserName(), L"Bob");
    EXPECT_EQ(host.musicVolume, -1); // loading applies no volumes
    fs::remove_all(folder);
}

// Three players, the middle one with every field; names with letters whose UTF-16 units hold
// the bytes of a line feed and a carriage return.
std::string ThreePlayers(VornTest::FakeProfileHost& host)
{
    ProfileManager store(&host, "");
    // The two letters are stored as the bytes 0A 04 and 0D 04. Code that looks for line ends byte
    // by byte would split the name, so the line ends have to be found in whole units.
    store.AddProfile(L"Anna \x40A\x40D");
    store.AddProfile(L"Bob");
    // The player with every field stands in the middle, so damage there can be checked against an
    // untouched player on either side.
    FillEveryField(*store.FindProfile(L"Bob"));
    store.AddProfile(L"Cleo");
    store.FindProfile(L"Cleo")->SetFlag("farm_visited", "yes");
    // The last player added would be active otherwise. With the middle one active, the active name
    // also points into the record that the damage tests break.
    store.SetActiveUser(L"Bob");
    return store.Serialize();
}

// Gives the raw bytes, or an empty string when the file can't be opened, so a missing file shows
// up as a failed comparison and not as an exception.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content and closes the stream before returning, so a store built right after
// it sees the finished file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Editors and transfer tools change line ends, byte order and encoding. Each such copy must read
// without reported damage and be written again in the one normal form.
TEST_F(ProfileFileTest, WhatUsersToolsMakeOfTheFileReadsAsTheSamePlayers)
{
    using Copies = VornTest::UserToolCopies;
    const std::string original = ThreePlayers(host);
    // Each entry turns the original bytes into what a tool would make of them. Some combine two
    // changes, such as a mark in front and other line ends, as the reader has to undo them in the
    // right order.
    const struct
    {
        const char* what;
        std::function<std::string(const std::string&)> make;
    } cases[] = {
        {"CR LF as UTF-16 units", Copies::CrLfUnits},
        {"CR LF byte by byte", Copies::CrLfBytes},
        {"a byte-order mark", [](const std::string& b) { return "\xFF\xFE" + b; }},
        {"a byte-order mark and CR LF",
         [](const std::string& b) { return "\xFF\xFE" + Copies::CrLfUnits(b); }},
        {"big-endian with its mark", Copies::BigEndian},
        {"UTF-8", Copies::Utf8},
        {"UTF-8 with its mark",
         [](const std::string& b) { return "\xEF\xBB\xBF" + Copies::Utf8(b); }},
        {"UTF-8 with CR LF",
         [](const std::string& b) { return Copies::CrLfBytes(Copies::Utf8(b)); }},
    };
    for (const auto& c : cases)
    {
        ProfileManager copy = Store();
        EXPECT_EQ(copy.Deserialize(c.make(original)), "") << c.what;
        EXPECT_EQ(copy.GetActiveUserName(), L"Bob") << c.what;
        // Writing gives the original bytes again, so no mark, carriage return or other encoding
        // stays in the store. Testing == inside EXPECT_TRUE keeps a failure from printing two
        // whole files.
        EXPECT_TRUE(copy.Serialize() == original) << c.what;
    }
}

TEST_F(ProfileFileTest, ADamagedFileKeepsThePlayersBeforeAndAfterTheDamage)
{
    const std::string original = ThreePlayers(host);
    // The undamaged players as they read, used as the measure for those that must come through the
    // damage whole.
    ProfileManager whole = Store();
    whole.Deserialize(original);
    // Finds the record and not the active player's line: there the name is followed by
    // "start_user_info", here by "cur". The length is given because the literal is full of NULs:
    // seven characters make 14 bytes, the last being the literal's own terminator.
    const size_t bob = original.find(std::string("B\0o\0b\0\n\0c\0u\0r", 14));
    const size_t cleo = original.find(std::string("C\0l\0e\0o\0\n\0c\0u\0r", 16));
    ASSERT_NE(bob, std::string::npos);
    ASSERT_NE(cleo, std::string::npos);
    // Rounds the midpoint down to an even offset, so the cut falls between two UTF-16 units. With
    // the records at 300 and 1502 the midpoint 901 becomes 900.
    const size_t middle = (bob + cleo) / 2 & ~size_t{1};
    // Searching from the middle record on skips the same end line in the first player's record.
    const size_t lockedEnd = original.find(std::string("e\0n\0d\0_\0l\0o\0c\0k", 16), bob);
    ASSERT_LT(lockedEnd, cleo);
    // Three is odd on purpose: losing or adding three bytes puts the rest of the file one byte out
    // of step, and the last player can only be read if the reader finds the step again. The 64
    // bytes of garbage are even and leave it intact. Cutting the file in half loses the last
    // player too.
    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<std::wstring> wholePlayers; // read exactly as written
    } cases[] = {
        {"cut in half", original.substr(0, middle), {L"Anna \x40A\x40D"}},
        {"three bytes lost",
         original.substr(0, middle) + original.substr(middle + 3),
         {L"Anna \x40A\x40D", L"Cleo"}},
        {"three garbage bytes",
         original.substr(0, middle) + "\x01\x02\x03" + original.substr(middle),
         {L"Anna \x40A\x40D", L"Cleo"}},
        {"garbage over some lines",
         original.substr(0, lockedEnd) + std::string(64, '\xEE') + original.substr(lockedEnd + 64),
         {L"Anna \x40A\x40D", L"Cleo"}},
    };
    for (const auto& c : cases)
    {
        ProfileManager copy = Store();
        EXPECT_NE(copy.Deserialize(c.bytes), "") << c.what;
        EXPECT_EQ(copy.GetActiveUserName(), L"Bob") << c.what;
        for (const std::wstring& name : c.wholePlayers)
        {
            ASSERT_NE(copy.FindProfile(name), nullptr) << c.what;
            // The middle player is not compared, since how much of that record survives depends on
            // where the damage lies.
            ExpectSameProfile(*copy.FindProfile(name), *whole.FindProfile(name));
        }
    }
    ProfileManager garbage = Store();
    // Bytes that are no save at all must be reported and must not produce a player.
    EXPECT_NE(garbage.Deserialize("\x13\x37 not a save file \x80\x81\xFF"), "");
    EXPECT_EQ(garbage.GetProfileCount(), 0);
}

std::string Utf16Le(const std::wstring& text)
{
    std::string bytes;
    // WideToUtf16 is needed where wchar_t holds 32 bits, since a character past U+FFFF becomes two
    // units there. Each unit is then written with its low byte first.
    for (const char16_t unit : Vorn::Platform::WideToUtf16(text))
        bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

// The file's bytes with the first from after the first after replaced by to.
std::string Edited(const std::string& bytes, const std::wstring& from, const std::wstring& to,
                   const std::wstring& after = L"")
{
    std::wstring text = Vorn::DecodeUtf16Le(bytes);
    // The search for the text starts at the place given by after. Edited(original, L"end_flags\n",
    // L"", L"Bob\ncur") thus removes the end line of that player and not the first one in the
    // file. With after empty the search starts at 0. When nothing is found the check reports it,
    // and replace then throws because the position is past the end.
    const size_t at = text.find(from, text.find(after));
    EXPECT_NE(at, std::wstring::npos) << "no " << Vorn::Platform::WideToUtf8(from);
    return Utf16Le(text.replace(at, from.size(), to));
}

// What the store read writes reads back whole and the same.
void ExpectStableRoundTrip(const ProfileManager& store, VornTest::FakeProfileHost& host)
{
    // Whatever was saved from a damaged file has to be a sound store again: its own bytes read
    // without damage and don't change on the second writing.
    ProfileManager again(&host, "");
    EXPECT_EQ(again.Deserialize(store.Serialize()), "");
    EXPECT_TRUE(again.Serialize() == store.Serialize());
}

// Differences that the reader takes in its stride: stray lines between records, missing or renamed
// marker lines, and extra words on a line. They are not damage, so Deserialize returns an empty
// string.
TEST_F(ProfileFileTest, WhatTheFormatsReaderReadsReadsTheSameAndWhole)
{
    const std::string original = ThreePlayers(host);
    // A number is read from the start of its line and the rest is ignored, so "311 (the window)"
    // gives 311 and "217 px" gives 217. Both are written back in the normal form, "311" and
    // "217.000000".
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a note before the first line", Utf16Le(L"saved on Monday\n") + original},
        {"a note between two records",
         Edited(original, L"end_user_info\n", L"end_user_info\nAnna's turn\n")},
        {"records without their last line", Edited(original, L"end_user_info\n", L"")},
        {"other start lines", Edited(Edited(original, L"curent_level", L"level"), L"start_flags",
                                     L"flags:", L"Bob\ncur")},
        {"a position line with a third word",
         Edited(original, L"12.500000 -3.000000", L"12.5   -3 9")},
        {"numbers with words after them",
         Edited(Edited(original, L"311\n", L"311 (the window)\n"), L"217.000000", L"217 px")},
    };
    for (const auto& c : cases)
    {
        ProfileManager copy = Store();
        EXPECT_EQ(copy.Deserialize(c.bytes), "") << c.what;
        EXPECT_EQ(copy.GetActiveUserName(), L"Bob") << c.what;
        // The result equals the unedited file, so the notes and odd forms are left behind and
        // don't pile up over several saves.
        EXPECT_TRUE(copy.Serialize() == original) << c.what;
    }
}

// Here the lines can't be understood in their place. Each case fixes the whole message, what is
// kept of the damaged player, who is active and who is untouched, because a change in how the
// reader recovers would move one of these.
TEST_F(ProfileFileTest, WhatTheFormatsReaderMisreadsIsDamageAndReadingGoesOn)
{
    const std::string original = ThreePlayers(host);
    ProfileManager whole = Store();
    whole.Deserialize(original);
    const std::wstring anna = L"Anna \x40A\x40D";
    const struct
    {
        const char* what;
        std::string bytes;
        std::string damage;
        std::vector<std::wstring> wholePlayers; // read exactly as written
        // Follows the last line that names an active player: in the case where such a line stands
        // inside a record, its name replaces the one from the top of the file.
        std::wstring activeUser;
        // False when the record's first line is missing. Without it the lines belong to nobody, so
        // the reader passes over them up to the next record.
        bool bobRead;
        // Flags read before the damage stay. The first case keeps all three because just their end
        // line is gone, while the NULs in the third value leave two.
        std::map<std::string, std::string> bobsFlags;
        // Items stand after the flags in a record, so damage in the flags loses them and the count
        // is 0. It is 1 where the record came through whole.
        size_t bobsItems;
    } cases[] = {
        {"a part without its end line",
         Edited(original, L"end_flags\n", L"", L"Bob\ncur"),
         "line 97, in Bob's flags: another player's record begins there; lost: the rest of Bob's "
         "record, lines 83 to 96",
         {anna, L"Cleo"},
         L"Bob",
         true,
         {{"empty", "empty"}, {"music_volume", "0.500000"}, {"seif_opened", "yes"}},
         0},
        {"a record without its first line",
         Edited(original, L"start_user_info\n", L"", L"Anna \x40A\x40D\ncur"),
         "line 39: it is part of a player's record without the record's first line; lost: lines "
         "39 to 96",
         {anna, L"Cleo"},
         L"Bob",
         false,
         {},
         0},
        {"no name after the active player's line",
         Edited(original, L"Bob\n", L""),
         "line 1, naming the active player: the active player's name is missing; lost: the "
         "active player's name",
         {anna, L"Bob", L"Cleo"},
         L"",
         true,
         whole.FindProfile(L"Bob")->Flags(),
         1},
        {"the active player's line inside a record",
         Edited(original, L"start_flags\n", L"start_flags\nactive_user\nCleo\n", L"Bob\ncur"),
         "line 77, in Bob's flags: the line naming the active player comes there; lost: the rest "
         "of Bob's record; and 1 more damaged place",
         {anna, L"Cleo"},
         L"Cleo",
         true,
         {},
         0},
        {"a run of NULs, as zeroed bytes give",
         Edited(original, L"yes", L"y" + std::wstring(16, L'\0') + L"s"),
         "line 82, in Bob's flags: it is not text; lost: the rest of Bob's record, lines 81 to 97",
         {anna, L"Cleo"},
         L"Bob",
         true,
         {{"empty", "empty"}, {"music_volume", "0.500000"}},
         0},
        {"a text past the bound",
         Edited(original, L"yes", std::wstring(70000, L'y')),
         "line 82, in Bob's flags: it is longer than 65536 characters; lost: the rest of Bob's "
         "record, lines 81 to 97",
         {anna, L"Cleo"},
         L"Bob",
         true,
         {{"empty", "empty"}, {"music_volume", "0.500000"}},
         0},
        {"half a character at the end",
         original + "\x01",
         "the file ends in half a character; lost: nothing",
         {anna, L"Bob", L"Cleo"},
         L"Bob",
         true,
         whole.FindProfile(L"Bob")->Flags(),
         1},
        {"no record at all",
         Utf16Le(L"a note\nand another\n"),
         "it holds no player's record; lost: nothing",
         {},
         L"",
         false,
         {},
         0},
    };
    for (const auto& c : cases)
    {
        ProfileManager copy = Store();
        EXPECT_EQ(copy.Deserialize(c.bytes), c.damage) << c.what;
        EXPECT_EQ(copy.GetActiveUserName(), c.activeUser) << c.what;
        for (const std::wstring& name : c.wholePlayers)
        {
            ASSERT_NE(copy.FindProfile(name), nullptr) << c.what;
            ExpectSameProfile(*copy.FindProfile(name), *whole.FindProfile(name));
        }
        // Null in the cases where this player's record could not be read, so the fields are looked
        // at only after the check against bobRead.
        const UserProfile* bob = copy.FindProfile(L"Bob");
        EXPECT_EQ(bob != nullptr, c.bobRead) << c.what;
        if (bob)
        {
            EXPECT_EQ(bob->Flags(), c.bobsFlags) << c.what;
            EXPECT_EQ(bob->Items().size(), c.bobsItems) << c.what;
        }
        // True when the player was read but not whole. The list of whole players leaves such a
        // player out, so the count has to be one higher: in the first case two whole players and a
        // damaged one make 3.
        const bool bobDamaged = bob && std::find(c.wholePlayers.begin(), c.wholePlayers.end(),
                                                 L"Bob") == c.wholePlayers.end();
        EXPECT_EQ(copy.GetProfileCount(), static_cast<int>(c.wholePlayers.size()) + bobDamaged)
            << c.what;
        ExpectStableRoundTrip(copy, host);
    }
}

// Lines are told apart by their order, so a text that vanished from its line would make the reader
// take the next line for it. Empty texts are therefore written as a word.
TEST_F(ProfileFileTest, EmptyTextsAreWrittenAsLinesTheReaderReads)
{
    ProfileManager store = Store();
    store.AddProfile(L"Anna");
    UserProfile& anna = *store.FindProfile(L"Anna");
    anna.AddAddedObject({"", "", 1, 2, 3});
    anna.AddItem(std::make_unique<InventoryItemRecord>(7), false);
    // Flags come after the objects in the file, so reading this one back shows that the object
    // with empty texts didn't shift the lines below it.
    anna.SetFlag("after", "yes");
    const std::string written = store.Serialize();
    EXPECT_EQ(Vorn::DecodeUtf16Le(written).find(L"\n\n"), std::wstring::npos);
    ProfileManager copy = Store();
    EXPECT_EQ(copy.Deserialize(written), "");
    EXPECT_EQ(copy.FindProfile(L"Anna")->GetFlag("after"), "yes");
    // The items come after the flags. The id is still 7, so the item's two empty texts held their
    // lines as well.
    EXPECT_EQ(copy.FindProfile(L"Anna")->Items().at(0)->textId, 7);
    EXPECT_EQ(copy.Serialize(), written);
}

// A save.dat in a folder of its own, removed at the end.
class ProfileFileOnDiskTest : public ProfileFileTest
{
protected:
    // The members are set before this body runs, so folder already has its value. Removing it
    // first clears what an earlier aborted run left behind.
    ProfileFileOnDiskTest()
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~ProfileFileOnDiskTest() override
    {
        // A test that stops while the folder is read-only would leave files that can't be deleted,
        // so the owner's rights are given back first.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("profile_disk_test_" + std::to_string(getpid()));
    // Made from folder, and so it has to be declared after it: members are set in the order of
    // their declaration.
    const std::filesystem::path path = folder / "save.dat";
};

// A file with damage is moved away before anything is saved, so the players that could be read go
// on in a new file and the old bytes stay for a rescue by hand.
TEST_F(ProfileFileOnDiskTest, AFileThatDoesNotReadWholeIsKeptAsideAndNeverOverwritten)
{
    const std::string original = ThreePlayers(host);
    const struct
    {
        const char* what;
        std::string bytes;
        int players;
        std::string lost;
    } cases[] = {
        {"cut off", original.substr(0, original.size() / 2 & ~size_t{1}), 1,
         "(the file ends in Bob's deleted objects; lost: the rest of Bob's record, lines 67 to the "
         "end)"},
        {"garbage", "\x13\x37 not a save file", 0, "(it holds no player's record; lost: nothing)"},
    };
    for (const auto& c : cases)
    {
        WriteFile(path, c.bytes);
        // The usual name for the damaged file is already taken, so the store must pick the next
        // one, ending in ".2", and leave the older file alone.
        WriteFile(folder / "save.dat.unreadable", "older");
        const std::filesystem::path aside = folder / "save.dat.unreadable.2";
        WarningCapture warnings;
        int players = 0;
        {
            ProfileManager store(&host, path.string());
            players = store.GetProfileCount();
            // The damaged player may or may not be counted, so this is a lower bound. The exact
            // number is kept and compared after the next start.
            EXPECT_GE(store.GetProfileCount(), c.players) << c.what;
            ASSERT_EQ(warnings.lines.size(), 1u) << c.what;
            EXPECT_NE(
                warnings.lines[0].find("progress file " + path.string() + " could not be read"),
                std::string::npos)
                << warnings.lines[0];
            EXPECT_NE(warnings.lines[0].find("kept as " + aside.string()), std::string::npos)
                << warnings.lines[0];
            EXPECT_NE(warnings.lines[0].find(c.lost), std::string::npos) << warnings.lines[0];
            EXPECT_TRUE(store.Save());
        }
        // Checked after an explicit save and the one in the destructor, so neither of them touched
        // the file that was put aside.
        EXPECT_EQ(ReadFile(aside), c.bytes) << c.what;
        EXPECT_EQ(ProfileManager(&host, path.string()).GetProfileCount(), players) << c.what;
        // Frees the ".2" name for the next case, which expects the same name again.
        std::filesystem::remove(aside);
    }
}

// Tests the start of the line, because the end of these messages is the same advice each time.
// rfind with position 0 matches nowhere else.
void ExpectOneLineBeginning(const std::vector<std::string>& lines, const std::string& start)
{
    ASSERT_EQ(lines.size(), 1u) << start;
    EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
}

TEST_F(ProfileFileOnDiskTest, AFailedSaveIsReportedOnceAndLeavesTheFileAsItWas)
{
    namespace fs = std::filesystem;
    const std::string original = ThreePlayers(host);
    // A save replaces the file by a new one, which needs write permission on the folder alone. The
    // first case therefore passes only if the store also looks at the mark on the file itself.
    const struct
    {
        const char* what;
        fs::path marked;
        const char* reason;
    } cases[] = {
        {"a read-only file", path, "(it is marked read-only)"},
        {"a read-only folder", folder, "(its folder is marked read-only)"},
    };
    for (const auto& c : cases)
    {
        WriteFile(path, original);
        // The host is shared by the cases, so its recorded messages are cleared or the second case
        // would count those of the first.
        host.shown.clear();
        host.onScreen.clear();
        ProfileManager store(&host, path.string());
        store.AddProfile(L"Dora");
        // Read after the new player was added, since AddProfile has already saved: this is the
        // last good state that the failed saves must leave in place.
        const std::string saved = ReadFile(path);
        const fs::perms before = fs::status(c.marked).permissions();
        fs::permissions(c.marked,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        WarningCapture warnings;
        // Without a change Save has nothing to write and succeeds, so the flag is set to make it
        // try.
        store.FindProfile(L"Dora")->SetFlag("door", "open");
        EXPECT_FALSE(store.Save()) << c.what;
        // Still false, but the same failure is not told a second time: the check below expects one
        // line for both calls.
        EXPECT_FALSE(store.Save()) << c.what;
        ExpectOneLineBeginning(warnings.lines, "progress cannot be saved: " + path.string() +
                                                   " cannot be written " + c.reason);
        EXPECT_EQ(host.shown, warnings.lines) << c.what << ": not shown on the screen";
        // The screen leads with what happened and what to do; the path comes last.
        ASSERT_EQ(host.onScreen.size(), 1u) << c.what;
        // The player sees another text than the log: first what happened and what can be done
        // about it, then the path and the reason in a paragraph of their own.
        EXPECT_EQ(host.onScreen[0],
                  "Progress cannot be saved: changes made now are lost when the program ends. "
                  "Make it and its folder writable, or free room on its disk, and the next change "
                  "is saved.\n\n" +
                      path.string() + " cannot be written " + c.reason + ".")
            << c.what;
        EXPECT_TRUE(ReadFile(path) == saved) << c.what;
        // Restores the exact rights from before, after which the same store saves again without
        // being built anew.
        fs::permissions(c.marked, before);
        EXPECT_TRUE(store.Save()) << c.what << ": the next save tries again";
    }
}

// Texts from data that the reader would refuse or read otherwise are never written: the save is
// refused in one line and the file stays as it was.
TEST_F(ProfileFileOnDiskTest, WhatWouldNotReadBackIsNotWritten)
{
    const std::string original = ThreePlayers(host);
    // The first three would be reported as damage when read. The last one reads without any
    // damage, but the zone list would end at that name, so it is caught by comparing what would be
    // read with what the store holds. A run of 16 NULs counts as no text, while a single NUL in a
    // name is kept, as a later test shows.
    const struct
    {
        const char* what;
        std::function<void(UserProfile&)> change;
        std::string reason;
    } cases[] = {
        {"a zone named as a record's first line",
         [](UserProfile& p) { p.UnlockZone("start_user_info"); },
         "it would not read back whole: line 103, in Cleo's unlocked zones: another player's "
         "record begins there"},
        {"a text past the reader's bound",
         [](UserProfile& p) { p.SetFlag("long", std::string(70000, 'x')); },
         "it would not read back whole: line 130, in Cleo's flags: it is longer than 65536 "
         "characters"},
        {"a run of NULs in a flag",
         [](UserProfile& p) { p.SetFlag("a" + std::string(16, '\0') + "b", "yes"); },
         "it would not read back whole: line 127, in Cleo's flags: it is not text"},
        {"a zone named as its part's end",
         [](UserProfile& p) { p.UnlockZone("end_unlocked_zones"); },
         "it would read back otherwise than it is"},
    };
    for (const auto& c : cases)
    {
        WriteFile(path, original);
        WarningCapture warnings;
        {
            ProfileManager store(&host, path.string());
            // The last player is changed, so the line numbers in the reasons lie in the last
            // record.
            c.change(*store.FindProfile(L"Cleo"));
            EXPECT_FALSE(store.Save()) << c.what;
        }
        // The scope has ended by now, so the destructor has tried the same save as well, and there
        // is still just one line.
        ExpectOneLineBeginning(warnings.lines, "progress cannot be saved: " + path.string() +
                                                   " is kept as it was (" + c.reason);
        EXPECT_TRUE(ReadFile(path) == original) << c.what;
    }
}

TEST_F(ProfileFileOnDiskTest, ASaveThatIsALinkIsReadAndReplacedByAPlainFile)
{
    namespace fs = std::filesystem;
    const std::string original = ThreePlayers(host);
    fs::create_directories(folder / "elsewhere");
    WriteFile(folder / "elsewhere" / "save.dat", original);
    // The save path is a link to a file in another folder. The store reads through it, but a save
    // puts a plain file where the link was.
    fs::create_symlink(folder / "elsewhere" / "save.dat", path);
    WarningCapture warnings;
    {
        ProfileManager store(&host, path.string());
        EXPECT_EQ(store.GetProfileCount(), 3);
        store.AddProfile(L"Dora");
    } // the last save
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
    // symlink_status doesn't follow links, so this is true only when the path itself is a plain
    // file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    // The file behind the link keeps its old content, since the save replaced the link and did not
    // write through it.
    EXPECT_TRUE(ReadFile(folder / "elsewhere" / "save.dat") == original);
    ProfileManager again(&host, path.string());
    EXPECT_EQ(again.GetProfileCount(), 4);
    EXPECT_EQ(again.GetActiveUserName(), L"Dora");
}

TEST_F(ProfileFileOnDiskTest, AFileLargerThanTheBoundIsKeptAsideUnread)
{
    const std::string original = ThreePlayers(host);
    // With the save in front, the file is larger than the bound by the size of that save.
    WriteFile(path, original + std::string(ProfileManager::kMaxFileBytes, '\0'));
    WarningCapture warnings;
    ProfileManager store(&host, path.string());
    EXPECT_EQ(store.GetProfileCount(), 0);
    // A file that isn't read counts like a missing one as far as the volumes go: the default is
    // set.
    EXPECT_EQ(host.musicVolume, ProfileManager::kDefaultVolume);
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(warnings.lines[0], "progress file " + path.string() +
                                     " could not be read (it is larger than 8 MiB, more than the "
                                     "file can hold); it was kept as " +
                                     path.string() + ".unreadable; no player could be read");
    // The size of the file put aside shows that it was moved whole and not cut down to the bound.
    EXPECT_EQ(std::filesystem::file_size(path.string() + ".unreadable"),
              original.size() + ProfileManager::kMaxFileBytes);
}

// The number of the line at which Edited (with the same from and after) edits the file.
size_t EditedLine(const std::string& bytes, const std::wstring& from, const std::wstring& after)
{
    const std::wstring text = Vorn::DecodeUtf16Le(bytes);
    const size_t at = text.find(from, text.find(after));
    // Counts the line feeds before the place and adds one, since the first line has none before it
    // and is number 1.
    return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, L'\n'));
}

// Characters that a text should not hold keep their record: a text keeps them as they are (the
// writer writes them back unchanged, so nothing is lost), except that a narrow text takes the
// Windows-1251 byte, or "?", of a character that is no byte. One line names the first line.
TEST_F(ProfileFileOnDiskTest, OddCharactersKeepTheirRecordAndOneLineNamesWhere)
{
    const std::string original = ThreePlayers(host);
    // Half of a surrogate pair standing alone. It is valid neither as a character nor as a pair,
    // but it fits in one unit and can be written back as it was.
    const std::wstring high(1, wchar_t(0xD800));
    const std::wstring low(1, wchar_t(0xDC00));
    const std::string kept = "characters that cannot be shown (control characters, halves of "
                             "surrogate pairs) are kept as they are";
    const std::string narrowed = "characters that are no single byte were read as their "
                                 "Windows-1251 bytes or as \"?\"";
    const struct
    {
        const char* what;
        // The order here is from, after, to, while Edited takes from, to, after. In some rows a
        // literal is split after \x01, because the e that follows is a hexadecimal digit and would
        // become part of the escape.
        std::wstring from, after, to;
        // Player names keep the odd character. Zones and flags are narrow texts: the letter U+0416
        // becomes its Windows-1251 byte and is written back as U+00C6, and a lone surrogate, which
        // has no such byte, becomes "?".
        std::wstring readAs; // how the edited text reads (and is written back)
        // The line is printed with "?" in place of the odd character, so a name with a control
        // character inside shows up as "Cl?eo".
        std::string where;   // the line's part
        std::string note;
    } cases[] = {
        {"a lone high surrogate in a name", L"Cleo\ncur", L"", L"Cl" + high + L"eo\ncur",
         L"Cl" + high + L"eo\ncur", "in Cl?eo's name", kept},
        {"a lone low surrogate beginning a name", L"Cleo\ncur", L"", low + L"Cleo\ncur",
         low + L"Cleo\ncur", "in ?Cleo's name", kept},
        {"a control character in a name", L"Cleo\ncur", L"",
         L"Cl\x01"
         L"eo\ncur",
         L"Cl\x01"
         L"eo\ncur",
         "in Cl?eo's name", kept},
        {"a control character in the active player's name", L"Bob", L"", L"B\x85ob", L"B\x85ob",
         "naming the active player", kept},
        {"a NUL in a name", L"Cleo\ncur", L"", std::wstring(L"Cl\0eo\ncur", 9),
         std::wstring(L"Cl\0eo\ncur", 9), "in Cl?eo's name", kept},
        {"control characters in a flag's name and value", L"seif_opened\nyes", L"",
         L"seif\x1Bopened\ny\x7Fs", L"seif\x1Bopened\ny\x7Fs", "in Bob's flags",
         kept + "; and 1 more such line"},
        {"a lone surrogate in a flag", L"yes", L"", L"y" + high + L"s", L"y?s", "in Bob's flags",
         narrowed},
        {"a letter that is no byte in a zone", L"to_wing", L"", L"to_\x416ing", L"to_\xC6ing",
         "in Bob's enabled zones", narrowed},
    };
    for (const auto& c : cases)
    {
        const std::string bytes = Edited(original, c.from, c.to, c.after);
        const std::string readAs = Edited(original, c.from, c.readAs, c.after);
        WriteFile(path, bytes);
        WarningCapture warnings;
        {
            ProfileManager store(&host, path.string());
            // The three players are all there, also when the odd character is in the active
            // player's name, which then matches none of them.
            EXPECT_EQ(store.GetProfileCount(), 3) << c.what;
            EXPECT_TRUE(store.Serialize() == readAs) << c.what;
        } // the last save
        // Comparing whole lists demands exactly one line. When a flag's name and value are both
        // odd, it names the first of the two and counts the other as one more.
        EXPECT_EQ(warnings.lines,
                  std::vector<std::string>{"progress file " + path.string() + ": line " +
                                           std::to_string(EditedLine(original, c.from, c.after)) +
                                           ", " + c.where + ": " + c.note})
            << c.what;
        // Odd characters are not damage, so the file is not put aside and the last save may
        // replace it.
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".unreadable")) << c.what;
        EXPECT_TRUE(ReadFile(path) == readAs) << c.what;
    }
}

// A file of exactly the bound whose save would be larger (its positions get six decimals):
// the save is refused in one line and the file left as it was, so the next start reads every
// player again.
TEST_F(ProfileFileOnDiskTest, AFileAtTheBoundSurvivesAStartASaveAndASecondStart)
{
    const std::wstring written = L"12.500000 -3.000000";
    // 7 characters where the writer puts 19. A store that reads this file would write it 12 units,
    // that is 24 bytes, longer than it found it.
    const std::wstring shorter = L"12.5 -3";
    const std::wstring head = Vorn::DecodeUtf16Le(Edited(ThreePlayers(host), written, shorter));
    // This player's record is written by hand around the filler zones. It has every part with its
    // start and end lines, so it reads as whole and doesn't add to the growth.
    const std::wstring open = L"start_user_info\nDora\ncurent_level\nempty\nstart_unlocked_zones\n";
    const std::wstring close =
        L"end_unlocked_zones\nstart_disabled_zones\nend_disabled_zones\nstart_enabled_zones\n"
        L"end_enabled_zones\nstart_locked_zones\nend_locked_zones\nstart_added_objects\n"
        L"end_added_objects\nstart_deleted_objects\nend_deleted_objects\nstart_flags\nend_flags\n"
        L"start_items\nend_items\nstart_cpc_info\nend_cpc_info\nend_user_info\n";
    // Dora's zones fill the file to the bound: lines of 64 units, the first one longer by what
    // is left.
    const size_t units =
        ProfileManager::kMaxFileBytes / 2 - head.size() - open.size() - close.size();
    // The remainder has no line feed of its own and so becomes the beginning of the first zone's
    // name. The number of zones is then units / 64.
    std::wstring zones(units % 64, L'+');
    // Each piece is cut to 63 characters and given a line feed, 64 units in all. The number near
    // its start keeps the names different.
    for (size_t n = 0; n < units / 64; ++n)
        zones += (L"zone" + std::to_wstring(n) + std::wstring(64, L'.')).substr(0, 63) + L"\n";
    const std::string bytes = Utf16Le(head + open + zones + close);
    ASSERT_EQ(bytes.size(), ProfileManager::kMaxFileBytes);
    WriteFile(path, bytes);

    WarningCapture warnings;
    // The second round shows that the refused saves of the first, the explicit one and the one at
    // the end of the scope, did the file no harm.
    for (int start = 0; start < 2; ++start)
    {
        ProfileManager store(&host, path.string());
        EXPECT_EQ(store.GetProfileCount(), 4);
        EXPECT_EQ(store.GetActiveUserName(), L"Bob");
        ASSERT_NE(store.FindProfile(L"Dora"), nullptr);
        EXPECT_EQ(store.FindProfile(L"Dora")->UnlockedZones().size(), units / 64);
        EXPECT_FALSE(store.Save());
    } // and the last saves
    const std::string refused =
        "progress cannot be saved: " + path.string() + " is kept as it was (it would take " +
        std::to_string(bytes.size() + 2 * (written.size() - shorter.size())) +
        " bytes, more than the 8 MiB it can hold); changes made now are lost when the program "
        "ends; delete a player you no longer need in the profiles dialog to make room";
    // Two stores were built and each tried to save twice, so two lines mean one for each store.
    EXPECT_EQ(warnings.lines, std::vector<std::string>(2, refused)) << "one line a run";
    EXPECT_EQ(host.shown, warnings.lines) << "not shown on the screen";
    EXPECT_TRUE(ReadFile(path) == bytes);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".unreadable"));
}

// The layout's own forms (texts it writes otherwise than they are, numbers it rounds, the order
// it gives) are no loss: each saves, reads back as the layout says and saves again.
TEST_F(ProfileFileOnDiskTest, EveryNormalFormOfTheLayoutSavesReadsBackAndSavesAgain)
{
    using Flags = std::map<std::string, std::string>;
    // Returned as a unique_ptr because AddItem takes the record over.
    const auto item = [](std::string name, std::string image, float x, float y)
    {
        auto record = std::make_unique<InventoryItemRecord>(4100);
        record->name = std::move(name);
        record->imagePath = std::move(image);
        record->x = x;
        record->y = y;
        return record;
    };
    // Each row pairs a change with what the layout makes of it. The forms that differ from what
    // was set, such as "empty" for a missing text, are accepted results, so Save must not refuse
    // them for reading back otherwise.
    const struct
    {
        const char* what;
        std::function<void(UserProfile&)> change;
        std::function<bool(const UserProfile&)> readBack; // as the layout gives it back
    } cases[] = {
        {"a flag without a name among flags that sort before \"empty\"",
         [](UserProfile& p)
         {
             // The empty name sorts first in the map, but as "empty" it sorts after the other two.
             // The order of the lines must not depend on which form the store holds, or the second
             // save would differ from the first.
             p.SetFlag("", "yes");
             p.SetFlag("bar_open", "yes");
             p.SetFlag("door", "no");
         },
         [](const UserProfile& p) {
             return p.Flags() == Flags{{"bar_open", "yes"}, {"door", "no"}, {"empty", "yes"}};
         }},
        {"a flag without a value", [](UserProfile& p) { p.SetFlag("door", ""); },
         [](const UserProfile& p) {
             return p.Flags() == Flags{{"door", "empty"}};
         }},
        {"a flag without a name beside one named \"empty\"",
         [](UserProfile& p)
         {
             // Both names are written as "empty", so just one of these flags can come back, and it
             // is the one that was really named so.
             p.SetFlag("", "first");
             p.SetFlag("empty", "second");
         },
         [](const UserProfile& p) {
             return p.Flags() == Flags{{"empty", "second"}};
         }},
        {"zones without names",
         [](UserProfile& p)
         {
             p.UnlockZone("");
             p.UnlockZone(""); // locking takes one back
             p.DisableZone("");
             p.EnableZone("gate");
             p.LockZone("", 311, L"");
         },
         [](const UserProfile& p)
         {
             return p.UnlockedZones() == std::vector<std::string>{"empty_zone"} &&
                    p.DisabledZones() == std::vector<std::string>{"empty_zone"} &&
                    p.LockedZones().at(0).zone == "empty_zone";
         }},
        {"no current level", [](UserProfile& p) { p.SetCurrentLevel(""); },
         [](const UserProfile& p) { return p.GetCurrentLevel() == "empty"; }},
        {"objects without paths at positions of many decimals",
         [](UserProfile& p) {
             p.AddAddedObject({"", "", 1.0f / 3, -2.5e-7f, 3});
         },
         [](const UserProfile& p)
         {
             // Positions have six decimals, so a third comes back as 0.333333. The tiny negative
             // number is rounded to zero, and comparing with 0 also holds for a negative zero.
             const PlacedObjectRecord& o = p.AddedObjects().at(0);
             return o.level == "empty" && o.image == "empty" && o.x == 0.333333f && o.y == 0;
         }},
        {"an item without names at a place of many decimals",
         [&](UserProfile& p) { p.AddItem(item("", "", 2.0f / 3, 12345.678f), false); },
         [](const UserProfile& p)
         {
             // The float nearest to 12345.678 is 12345.677734 to six decimals, so this value
             // survives the rounding, while two thirds becomes 0.666667.
             const InventoryItemRecord& i = *p.Items().at(0);
             return i.name == "empty" && i.imagePath == "empty" && i.x == 0.666667f &&
                    i.y == 12345.677734f;
         }},
        {"notes with an empty key and the key \"empty\"",
         [](UserProfile& p)
         {
             p.AddCpcNote("", 6000);
             p.AddCpcNote("empty", 6001);
         },
         [](const UserProfile& p)
         { return p.GetCpcNotes().at(0).key.empty() && p.GetCpcNotes().at(1).key.empty(); }},
        {"texts with tabs, line feeds and backslashes",
         [](UserProfile& p) { p.SetFlag("a\tb", "c\\n\nd\\"); },
         [](const UserProfile& p) {
             return p.Flags() == Flags{{"a\tb", "c\\n\nd\\"}};
         }},
    };
    for (const auto& c : cases)
    {
        // Each case must start without a file, or the players of the case before would be loaded.
        std::filesystem::remove(path);
        WarningCapture warnings;
        {
            ProfileManager store(&host, path.string());
            store.AddProfile(L"Ann");
            c.change(*store.FindProfile(L"Ann"));
            EXPECT_TRUE(store.Save()) << c.what;
        }
        // Read after the scope has closed, so it is what the last save of the first run left.
        const std::string written = ReadFile(path);
        // The first round reads what was set by hand and the second starts again from the same
        // file, so a form that settles only after some saves would be found.
        for (int start = 0; start < 2; ++start)
        {
            ProfileManager store(&host, path.string());
            ASSERT_NE(store.FindProfile(L"Ann"), nullptr) << c.what;
            EXPECT_TRUE(c.readBack(*store.FindProfile(L"Ann"))) << c.what;
            EXPECT_TRUE(store.Save()) << c.what;
        }
        EXPECT_TRUE(ReadFile(path) == written) << c.what << ": the second save changed the file";
        EXPECT_TRUE(warnings.lines.empty()) << c.what << ": " << warnings.lines.front();
    }
}

ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat status = {};
    // Returns 0 when there is no such file. The type is written as struct stat because the
    // function has the same name.
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The end of the game saves what the last change saved: the file is not written again (each
// write replaces it by a file of another inode).
TEST_F(ProfileFileOnDiskTest, TheSameStoreIsNotWrittenTwice)
{
    // Declared outside the scope, as it is compared after the destructor has run.
    ino_t changed = 0;
    {
        ProfileManager store(&host, path.string());
        store.AddProfile(L"Ann");
        ASSERT_TRUE(store.Save());
        const ino_t first = InodeOf(path);
        EXPECT_TRUE(store.Save());
        // Save answers true here without writing: what it would write is already in the file.
        EXPECT_EQ(InodeOf(path), first) << "written again";
        store.FindProfile(L"Ann")->SetFlag("door", "open");
        EXPECT_TRUE(store.Save());
        changed = InodeOf(path);
        // The new file is made while the old one still exists, so the two can't have the same
        // inode and a different number proves a write.
        EXPECT_NE(changed, first) << "a change was not written";
    } // the last save
    EXPECT_EQ(InodeOf(path), changed) << "written again at the end";
    EXPECT_EQ(ProfileManager(&host, path.string()).FindProfile(L"Ann")->GetFlag("door"), "open");
}

// A player made is on disk at once: a kill right after loses nothing.
TEST_F(ProfileFileOnDiskTest, APlayerMadeIsOnDiskAtOnce)
{
    ProfileManager store(&host, path.string());
    ASSERT_TRUE(store.AddProfile(L"Ann"));
    // The first store is still alive, so its destructor has not run and what is read here was
    // written by AddProfile.
    ProfileManager read(&host, path.string());
    EXPECT_NE(read.FindProfile(L"Ann"), nullptr);
    EXPECT_EQ(read.GetActiveUserName(), L"Ann");
}

// A store that keeps its file as it is (a demo played over it) writes nothing, not at its end
// either.
TEST_F(ProfileFileOnDiskTest, AStoreThatKeepsItsFileWritesNothing)
{
    const std::string original = ThreePlayers(host);
    WriteFile(path, original);
    {
        ProfileManager store(&host, path.string());
        store.KeepFileAsItIs();
        // The player is added in memory and the call succeeds, though nothing reaches the disk.
        EXPECT_TRUE(store.AddProfile(L"Dora"));
        // Save says false, since nothing was written, and the end of the scope must not write
        // either.
        EXPECT_FALSE(store.Save());
    }
    EXPECT_TRUE(ReadFile(path) == original);
}

// What another program put at save.dat since this run read or wrote it is kept aside, in one
// line, before the save; the file as this run left it, or none, is simply saved over.
TEST_F(ProfileFileOnDiskTest, AFileChangedOnDiskDuringPlayIsKeptAsideBeforeTheSave)
{
    namespace fs = std::filesystem;
    const std::string original = ThreePlayers(host);
    // These bytes only need to differ from the save. They are compared as they are when kept aside
    // and don't have to be readable.
    const std::string other = ProfileManager(&host, "").Serialize() + "other";
    const fs::path aside = folder / "save.dat.changed";
    const struct
    {
        const char* what;
        bool startsWithFile;
        std::function<void()> change;
        // For the copy that another store wrote, this is not the content but a marker: the check
        // further down reads the kept file and looks for that player.
        std::string keptAside; // empty: nothing kept aside
    } cases[] = {
        {"replaced", true, [&] { WriteFile(path, other); }, other},
        {"written by another copy", true,
         [&]
         {
             ProfileManager copy(&host, path.string());
             copy.AddProfile(L"Zed");
         },
         "Zed"},
        {"made where there was none", false, [&] { WriteFile(path, other); }, other},
        {"rewritten the same", true, [&] { WriteFile(path, original); }, ""},
        {"deleted", true, [&] { fs::remove(path); }, ""},
    };
    for (const auto& c : cases)
    {
        fs::remove(aside);
        fs::remove(path);
        if (c.startsWithFile)
            WriteFile(path, original);
        // The store reads the path now and knows what it found, or that nothing was there. The
        // change that follows is what it has to notice at its next save.
        ProfileManager store(&host, path.string());
        c.change();
        // Set up after the change, so that a line from the other store would not be counted.
        WarningCapture warnings;
        EXPECT_TRUE(store.AddProfile(L"Dora")) << c.what;
        if (c.keptAside.empty())
        {
            // Rewriting the same bytes gives the file a new time but not a new content, so no line
            // is expected. A deleted file leaves nothing that could be kept.
            EXPECT_TRUE(warnings.lines.empty()) << c.what << ": " << warnings.lines.front();
            EXPECT_FALSE(fs::exists(aside)) << c.what;
        }
        else
        {
            ASSERT_EQ(warnings.lines.size(), 1u) << c.what;
            EXPECT_EQ(warnings.lines[0], "progress file " + path.string() +
                                             " was changed by another program since this run "
                                             "read or wrote it; it was kept as " +
                                             aside.string() +
                                             ", and this run's progress is saved in its place");
            const std::string kept = ReadFile(aside);
            // Either the kept bytes are the expected ones, or they read as a store that has the
            // player added by the other copy.
            EXPECT_TRUE(kept == c.keptAside ||
                        ProfileManager(&host, aside.string()).FindProfile(L"Zed") != nullptr)
                << c.what;
        }
        // Whatever was put at the path, this run's own players are what the file holds in the end.
        EXPECT_EQ(ProfileManager(&host, path.string()).GetProfileCount(), store.GetProfileCount())
            << c.what;
    }
}

// A save of the same bytes as the last one (the end of the game) writes again when another
// program changed the file since: what it put there is kept aside in one line and the store
// saved; a file still as the last save left it is not written again.
TEST_F(ProfileFileOnDiskTest, TheSameSaveWritesAgainOverAFileChangedSince)
{
    namespace fs = std::filesystem;
    const std::string older = ThreePlayers(host);
    const fs::path aside = folder / "save.dat.changed";
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool keptAside;
    } cases[] = {
        {"an older save put back", [&] { WriteFile(path, older); }, true},
        {"deleted", [&] { fs::remove(path); }, false},
        {"left alone", [] {}, false},
    };
    for (const auto& c : cases)
    {
        fs::remove(aside);
        WriteFile(path, older);
        ProfileManager store(&host, path.string());
        // This has already saved, so the Save below would write the same bytes and could be
        // skipped if the file were untouched.
        ASSERT_TRUE(store.AddProfile(L"Dora")) << c.what;
        const std::string saved = ReadFile(path);
        // Taken before the change, so that in the case without one the time can show that Save
        // left the file alone.
        const auto before = fs::last_write_time(path);
        c.change();
        WarningCapture warnings;
        EXPECT_TRUE(store.Save()) << c.what;
        // The file ends up the same in each case, whether it was put back, deleted or never
        // touched.
        EXPECT_TRUE(ReadFile(path) == saved) << c.what;
        EXPECT_EQ(fs::exists(aside), c.keptAside) << c.what;
        EXPECT_EQ(warnings.lines.size(), c.keptAside ? 1u : 0u) << c.what;
        if (c.keptAside)
        {
            EXPECT_TRUE(ReadFile(aside) == older) << c.what;
        }
        if (std::string(c.what) == "left alone")
        {
            EXPECT_EQ(fs::last_write_time(path), before) << "not written again";
        }
    }
}

// A store without players writes no empty file: the file of the players deleted goes, and
// none is made where there was none.
TEST_F(ProfileFileOnDiskTest, AStoreWithoutPlayersLeavesNoFile)
{
    {
        ProfileManager store(&host, path.string());
        // With nothing to write and no file to remove, the save counts as done.
        EXPECT_TRUE(store.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    WriteFile(path, ThreePlayers(host));
    {
        ProfileManager store(&host, path.string());
        // Deletes the first player until none is left. Asking for index 0 each time works because
        // the later players move up.
        while (store.GetProfileCount() > 0)
            store.DeleteProfile(store.GetProfileName(0));
        EXPECT_TRUE(store.Save());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // A start after that finds no file and has no players, just like a first start.
    EXPECT_EQ(ProfileManager(&host, path.string()).GetProfileCount(), 0);
}

// A write that failed is not tried again with the same bytes until something changes where the
// file lies. Each try makes a temporary file beside it, which the folder's watch counts. In a
// process of its own: the file size limit makes the writes fail.
TEST_F(ProfileFileOnDiskTest, AFailedWriteIsTriedAgainOnlyOnceSomethingChanged)
{
    WriteFile(path, ThreePlayers(host));
    // Runs in the child process that EXPECT_EXIT makes and returns 0, or the number of the first
    // expectation that failed, which becomes the exit code.
    const auto run = [&]
    {
        ProfileManager store(&host, path.string());
        // Without blocking, a read with no events waiting fails at once. That ends the loop in
        // tries, where a blocking read would wait for ever.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(watch, folder.c_str(), IN_CREATE);
        // Reads the events gathered since the last call and counts the temporary files among them.
        // Each call empties the queue, so a count covers just the saves made in between.
        const auto tries = [&]
        {
            int count = 0;
            // The buffer is read as inotify_event structures, so it needs their alignment.
            alignas(inotify_event) char events[4096];
            // The events have different lengths: each is the fixed part plus len bytes for the
            // name, and the next one starts right behind it.
            for (ssize_t got; (got = read(watch, events, sizeof(events))) > 0;)
                for (char* at = events; at < events + got;
                     at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
                    count += std::string(reinterpret_cast<inotify_event*>(at)->name)
                                     .starts_with("save.dat.tmp")
                                 ? 1
                                 : 0;
            return count;
        };
        // A write past the size limit raises this signal, which would end the process. When it is
        // ignored, the write returns an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft limit of 64 bytes is less than any save here needs. The hard limit stays open,
        // so the process can raise the soft one again later.
        rlimit small = {64, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &small);
        int fault = 0;
        const auto expect = [&](bool held, int code)
        {
            // Keeps the first failure, since later steps depend on earlier ones and would hide the
            // cause.
            if (!held && fault == 0)
                fault = code;
        };
        store.FindProfile(L"Cleo")->SetFlag("door", "open");
        for (int i = 0; i < 4; ++i)
            expect(!store.Save(), 1);
        expect(tries() == 1, 2); // four saves of the same bytes, one try
        store.FindProfile(L"Cleo")->SetFlag("door", "shut");
        // && runs the save before the count. The bytes differ from those that failed, so one new
        // try is made, and it fails at the same limit.
        expect(!store.Save() && tries() == 1, 3); // other bytes: tried again
        rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        // Now a write would succeed, but the store can't know that: the bytes are the same and the
        // folder looks as it did, so it refuses without trying.
        expect(!store.Save() && tries() == 0, 4); // nothing changed where it lies
        // The folder changes (within the clock's step of the last try, it would not show).
        struct stat before = {};
        stat(folder.c_str(), &before);
        struct stat now = before;
        // File times advance in steps, so a file made within the step of the last try leaves the
        // folder's change time as it was. Small files are added until that time differs, with a
        // bound on the number so that the loop ends in any case.
        for (int n = 0; n < 100000 && now.st_ctim.tv_nsec == before.st_ctim.tv_nsec &&
                        now.st_ctim.tv_sec == before.st_ctim.tv_sec;
             ++n)
        {
            WriteFile(folder / ("freed" + std::to_string(n)), "");
            stat(folder.c_str(), &now);
        }
        // The bytes are still the ones that failed. The changed folder is what makes the store try
        // again, and this time the write goes through.
        expect(store.Save(), 5);
        return fault;
    };
    // _Exit ends the child without running the fixture's destructor, so the folder is left for the
    // parent process to remove.
    EXPECT_EXIT(std::_Exit(run()), ::testing::ExitedWithCode(0), "");
}

TEST_F(ProfileFileOnDiskTest, TemporariesOfAKilledSaveAreRemovedAtStart)
{
    // Looks like the temporary file of a save that never finished. Building the store is enough to
    // clear it away; no save is needed.
    WriteFile(folder / "save.dat.tmp999999999", "half a save");
    ProfileManager store(&host, path.string());
    EXPECT_FALSE(std::filesystem::exists(folder / "save.dat.tmp999999999"));
}

} // namespace
