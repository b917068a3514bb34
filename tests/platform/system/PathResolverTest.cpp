/*
 * Checks how PathResolver turns paths written with another letter case, with backslashes or in
 * Windows-1251 into the paths that exist on disk. The fixture builds a small tree in a temporary
 * folder and a resolver rooted there, and the tests compare its answers with the real spellings.
 * Paths from data are held inside the root, while the default source may leave it. Several tests
 * look up a missing name first and add the file afterwards, because the resolver remembers folder
 * listings and must notice the change. The last two tests call the static name functions directly
 * and touch no disk.
 */
#include "platform/system/PathResolver.h"

#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Vorn::Platform::PathResolver;
using Vorn::Platform::PathSource;

class PathResolverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        temp.MakeFile("Data/Levels/Room.xml");
        temp.MakeFile("Data/Images/UI/Button.PNG");
        temp.MakeFile("Data/\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0.txt"); // "Ёлка.txt"
        // Names without a Windows-1251 form: "café", "漢字", bytes that are no UTF-8.
        temp.MakeFile("Data/Images/caf\xC3\xA9.png");
        // The names with and without a Windows-1251 form lie side by side, so one lookup table can
        // show that both kinds are found.
        temp.MakeFile("Data/Images/\xE6\xBC\xA2\xE5\xAD\x97/a.png");
        temp.MakeFile("Data/Images/bad\xFF.png");
        temp.MakeFile("save/vornapp1.dmo");
        // The mixed case here and the 1, 2 and 10 in the names let the wildcard test tell sorting
        // by raw bytes from sorting by folded name or by number.
        temp.MakeFile("save/VornApp2.DMO");
        temp.MakeFile("save/vornapp10.dmo");
        temp.MakeFile("save/other.txt");
    }

    // The folder must be declared before the resolver, whose initializer asks it for the path.
    TempFolder temp;
    PathResolver resolver{temp.Path()};
};

TEST_F(PathResolverTest, FindsExistingPathsWhateverTheCaseAndSeparators)
{
    struct Case
    {
        std::string path;
        std::string expected; // relative to the root, empty when nothing is found
    };
    // Each component is matched on its own: empty ones and "." are dropped, ".." goes back one,
    // and a trailing separator still finds the folder. In the Windows-1251 case the bytes B8 CB CA
    // C0 are "ёЛКА", which folds to the same letters as the UTF-8 name on disk. A component below
    // a plain file finds nothing.
    const Case cases[] = {
        {"Data/Levels/Room.xml", "Data/Levels/Room.xml"},
        {"data\\levels\\ROOM.XML", "Data/Levels/Room.xml"},
        {"DATA/images\\ui/button.png", "Data/Images/UI/Button.PNG"},
        {".\\Data//Levels/./room.Xml", "Data/Levels/Room.xml"},
        {"data/levels/../Images/UI/../ui/BUTTON.png", "Data/Images/UI/Button.PNG"},
        {"data/\xB8\xcb\xca\xc0.TXT", "Data/\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0.txt"}, // "ёЛКА"
        {"data/levels/", "Data/Levels"},
        // Names the file system gave that have no Windows-1251 form, as they came.
        {"data/images/caf\xC3\xA9.png", "Data/Images/caf\xC3\xA9.png"},
        {"data/images/\xE6\xBC\xA2\xE5\xAD\x97/A.png",
         "Data/Images/\xE6\xBC\xA2\xE5\xAD\x97/a.png"},
        {"data/images/bad\xFF.png", "Data/Images/bad\xFF.png"},
        {"Data/Levels/Missing.xml", ""},
        {"Data/Nowhere/Room.xml", ""},
        {"Data/Levels/Room.xml/x", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        const auto found = resolver.Find(c.path, PathSource::Data);
        if (c.expected.empty())
            EXPECT_FALSE(found) << c.path;
        else
            EXPECT_EQ(found, temp.Path() / c.expected) << c.path;
    }
}

TEST_F(PathResolverTest, ExactNamePreferredOverFoldedOne)
{
    temp.MakeFile("Data/a.txt");
    temp.MakeFile("Data/A.txt");
    EXPECT_EQ(resolver.Find("Data/a.txt"), temp.Path() / "Data/a.txt");
    EXPECT_EQ(resolver.Find("Data/A.txt"), temp.Path() / "Data/A.txt");
    // Neither name is written exactly so, and both fold to "a.txt". "A.txt" wins because the byte
    // 0x41 sorts before 0x61.
    EXPECT_EQ(resolver.Find("Data/a.TXT"), temp.Path() / "Data/A.txt"); // first by name
}

TEST_F(PathResolverTest, DataPathsStayInsideTheRoot)
{
    temp.MakeFile("outside.txt");
    // Climbing above the root, a leading separator of either kind, a drive letter and a zero byte
    // are each refused. The last string is built with its length, 9, because a plain literal would
    // end at the zero byte and become just "Levels".
    const std::string refused[] = {
        "../outside.txt",
        "Levels/../../outside.txt",
        "..",
        "/etc/passwd",
        "\\etc\\passwd",
        "C:\\Data\\Levels\\Room.xml",
        "c:Levels/Room.xml",
        std::string("Levels\0/x", 9),
    };
    // Rooted one level lower than the fixture's resolver, so that "outside.txt" is a real file
    // just beyond the root and a climb that got through would find it.
    PathResolver confined{temp.Path() / "Data"};
    for (const auto& path : refused)
    {
        EXPECT_FALSE(confined.Find(path, PathSource::Data)) << path;
        EXPECT_FALSE(confined.ForCreate(path, PathSource::Data)) << path;
    }
    // Going up is fine as long as the path stays within the root, and "." is the root itself.
    EXPECT_EQ(confined.Find("levels/../levels/room.xml", PathSource::Data),
              temp.Path() / "Data/Levels/Room.xml");
    EXPECT_EQ(confined.Find(".", PathSource::Data), temp.Path() / "Data");

    // The program itself may climb and use absolute paths.
    EXPECT_EQ(confined.Find("../OUTSIDE.txt"), temp.Path() / "outside.txt");
    const std::string absolute = (temp.Path() / "data/levels/room.XML").string();
    EXPECT_EQ(confined.Find(absolute), temp.Path() / "Data/Levels/Room.xml");
    // A drive path leads nowhere even for the program's own lookups.
    EXPECT_FALSE(confined.Find("C:\\Data"));
}

TEST_F(PathResolverTest, ForCreateMatchesWhatExistsAndKeepsTheRestAsWritten)
{
    EXPECT_EQ(resolver.ForCreate("data\\LEVELS\\room.xml"), temp.Path() / "Data/Levels/Room.xml");
    // "data/levels" exists and takes its real spelling. From "New" on nothing exists, so the
    // letter case stays and only the backslash becomes a separator.
    EXPECT_EQ(resolver.ForCreate("data/levels/New/Sub\\file.TXT"),
              temp.Path() / "Data/Levels/New/Sub/file.TXT");
    // The byte C0 is the capital А of Windows-1251; the new name gets its UTF-8 form, D0 90, with
    // the case kept.
    EXPECT_EQ(resolver.ForCreate("data/\xC0.txt"), temp.Path() / "Data/\xD0\x90.txt");
    EXPECT_FALSE(resolver.ForCreate(""));
}

TEST_F(PathResolverTest, FilesCreatedLaterAreFound)
{
    // The miss comes first on purpose: it lets the resolver list the folder while the file is not
    // there yet.
    ASSERT_FALSE(resolver.Find("data/levels/late.xml"));

    // Through ForCreate, which forgets the listing it writes into.
    const auto created = resolver.ForCreate("DATA/LEVELS/Late.xml");
    ASSERT_TRUE(created);
    std::ofstream(*created) << "x";
    EXPECT_EQ(resolver.Find("data/levels/LATE.XML"), *created);

    // Behind the resolver's back, then told.
    ASSERT_FALSE(resolver.Find("data/levels/other.xml"));
    temp.MakeFile("Data/Levels/Other.xml");
    // Naming one folder is enough for a file added to it; the call without an argument below
    // covers every folder.
    resolver.Invalidate(temp.Path() / "Data/Levels");
    EXPECT_EQ(resolver.Find("data/levels/OTHER.xml"), temp.Path() / "Data/Levels/Other.xml");
    temp.MakeFile("Data/Levels/Third.xml");
    resolver.Invalidate();
    EXPECT_EQ(resolver.Find("data/levels/THIRD.xml"), temp.Path() / "Data/Levels/Third.xml");
}

TEST_F(PathResolverTest, FilesAddedToAFolderListedLongAfterItChangedAreFound)
{
    // A folder that last changed long before it was listed is trusted until its time moves;
    // adding an entry moves it.
    const fs::path levels = temp.Path() / "Data/Levels";
    // The time has to be set back before the first lookup, since the listing is judged by the
    // folder's time when it was made.
    fs::last_write_time(levels, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_FALSE(resolver.Find("data/levels/late.xml"));
    ASSERT_FALSE(resolver.Find("data/levels/late.xml")); // answered from the listing
    temp.MakeFile("Data/Levels/Late.xml");
    EXPECT_EQ(resolver.Find("data/levels/LATE.xml"), levels / "Late.xml");
    // The index counts from zero, so 1 is the second path, and the new file is seen here as well.
    EXPECT_EQ(resolver.FindFirst({"data/levels/none.xml", "data/levels/late.xml"}), 1u);
}

TEST_F(PathResolverTest, FindFirstIsTheFirstPathFindFinds)
{
    temp.MakeFile("Data/Levels/Room.png");
    const fs::path levels = temp.Path() / "Data/Levels";
    // An old folder time makes its listing one that is trusted, so the check after the loop shows
    // that a trusted listing is still renewed.
    fs::last_write_time(levels, fs::file_time_type::clock::now() - std::chrono::hours(1));
    using Paths = std::vector<std::string>;
    // A refused path counts as not found and the search goes on, as in the case with
    // "../outside.png" and "/etc/passwd", which ends at index 2. For an empty list the size is 0,
    // so 0 there means nothing was found.
    const struct
    {
        Paths paths;
        size_t first; // paths.size() when none is found
    } cases[] = {
        {{"data/levels/room.tga", "data/levels/room.jpg", "data/levels/ROOM.PNG"}, 2},
        {{"data/levels/room.png", "data/levels/room.xml"}, 0},
        {{"data/nowhere/room.png", "DATA/IMAGES/ui/button.png", "data/levels/room.png"}, 1},
        {{"data/levels/room.tga", "data/levels/room.gif"}, 2},
        {{"../outside.png", "/etc/passwd", "data/levels/room.png"}, 2},
        {{}, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(resolver.FindFirst(cases[i].paths, PathSource::Data), cases[i].first)
            << "case " << i;

    // Each call looks at the disk again: a file added since is found.
    temp.MakeFile("Data/Levels/Room.tga");
    EXPECT_EQ(resolver.FindFirst({"data/levels/room.tga", "data/levels/room.png"}), 0u);
}

TEST_F(PathResolverTest, FindMatchesWildcardsInTheLastComponent)
{
    using Paths = std::vector<fs::path>;
    const fs::path save = temp.Path() / "save";
    // The results are sorted by the bytes of their real names: "V" (0x56) comes before "v" (0x76),
    // and "1." before "10" because the dot is 0x2E and the zero 0x30.
    EXPECT_EQ(resolver.FindMatches("SAVE/vornapp*.dmo"),
              (Paths{save / "VornApp2.DMO", save / "vornapp1.dmo", save / "vornapp10.dmo"}));
    // "?" stands for exactly one character, so "vornapp10.dmo" drops out.
    EXPECT_EQ(resolver.FindMatches("save\\VORNAPP?.DMO"),
              (Paths{save / "VornApp2.DMO", save / "vornapp1.dmo"}));
    EXPECT_EQ(resolver.FindMatches("save/*.txt"), (Paths{save / "other.txt"}));
    // A last component without wildcards is matched too, with its case folded.
    EXPECT_EQ(resolver.FindMatches("save/other.TXT"), (Paths{save / "other.txt"}));
    EXPECT_TRUE(resolver.FindMatches("save/*.wav").empty());
    EXPECT_TRUE(resolver.FindMatches("nowhere/*").empty());
}

TEST_F(PathResolverTest, AFolderPastTheListingBoundIsNotListedAndItsNamesAreFoundAsWritten)
{
    PathResolver bounded(temp.Path(), 3); // "save" holds four entries, "Data" three
    WarningCapture warnings;
    // The second round asks the same again, so the single warning expected below shows that it is
    // not repeated for each lookup.
    for (int twice = 0; twice < 2; ++twice)
    {
        // "SAVE" is still folded, because the bound concerns the folder that is listed: the root
        // holds only two entries. Only the names inside "save" must be exact.
        EXPECT_EQ(bounded.Find("SAVE/vornapp1.dmo"), temp.Path() / "save/vornapp1.dmo");
        EXPECT_FALSE(bounded.Find("save/VORNAPP1.DMO"));
        EXPECT_EQ(bounded.FindFirst({"save/missing.dmo", "save/other.txt"}), 1u);
        EXPECT_EQ(bounded.Find("data/levels/room.xml"), temp.Path() / "Data/Levels/Room.xml");
    }
    EXPECT_EQ(warnings.lines,
              std::vector<std::string>{(temp.Path() / "save").string() +
                                       ": more than 3 entries; a name in it is found only as "
                                       "written"});
}

TEST(PathResolverFoldTest, FoldsLatinLatin1AndCyrillicLetters)
{
    // Most letters move by a fixed step, but the lead byte may change with them: Р is D0 A0 and
    // becomes D1 80, Ё is D0 81 and becomes D1 91. The sign × lies among the Latin-1 capitals and
    // must stay, as must ß, the euro sign and a byte that is no UTF-8.
    const std::pair<std::string, std::string> cases[] = {
        {"Room_1.XML", "room_1.xml"},
        {"\xC3\x80\xC3\x89\xC3\x9E\xC3\x97\xC3\x9F", "\xC3\xA0\xC3\xA9\xC3\xBE\xC3\x97\xC3\x9F"},
        {"\xD0\x90\xD0\x9F\xD0\xA0\xD0\xAF", "\xD0\xB0\xD0\xBF\xD1\x80\xD1\x8F"}, // АПРЯ
        {"\xD0\x81\xD0\x82", "\xD1\x91\xD1\x92"},                                 // ЁЂ
        {"\xD1\x91\xE2\x82\xAC\xFF", "\xD1\x91\xE2\x82\xAC\xFF"},
    };
    for (const auto& [name, folded] : cases)
        EXPECT_EQ(PathResolver::FoldName(name), folded) << name;
}

TEST(PathResolverFoldTest, NamesMatchPatternsWithLetterCaseFolded)
{
    // The pattern must cover the whole name, so "level.xml.bak" fails "*.xml". A "*" may stand for
    // nothing, which lets ".xml" match, while "xml" lacks the dot.
    const struct
    {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Level_2.XML", "*.xml", true},
        {"level.xml.bak", "*.xml", false},
        {"a.xml", "?.xml", true},
        {"ab.xml", "?.xml", false},
        {"\xD0\xAF.xml", "\xD1\x8F*", true}, // Я against я
        {".xml", "*.xml", true},
        {"xml", "*.xml", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathResolver::NameMatches(c.name, c.pattern), c.matches) << c.name;
}
