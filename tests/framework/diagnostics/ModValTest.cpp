/*
 * Checks how tuning values written as M(...) in source text are read again while a program runs.
 * The parsers are tried on bare strings and the lexer on string streams, each without the store.
 * The store tests then go the whole way: sites name a file, the file is rewritten, and a re-parse
 * must update the records or show one exact message. The site list, the named constants, the store
 * and the current host are shared by the whole process, so what a test puts there is taken out
 * again before the next one.
 */
#include "framework/diagnostics/ModValHost.h"
#include "framework/diagnostics/ModValLexer.h"
#include "framework/diagnostics/ModValParsers.h"
#include "framework/diagnostics/ModValStore.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <sstream>

namespace Vorn
{
namespace
{

TEST(ModValParsersTest, ValuesAsTheSiteWritesThem)
{
    struct Case
    {
        const char* text;
        bool isInt;
        int32_t intValue;
        bool isReal;
        double realValue;
    };
    // The two parsers accept different texts. Hex is for integers only and without a sign, so
    // "0x1F)" gives 31 and "-0x1F)" fails in both. An integer too large keeps its low 32 bits:
    // 4294967297 is 2^32 + 1 and is read as 1, while the real parser keeps the full value.
    const Case cases[] = {
        {"5)", true, 5, true, 5.0},        {"5.0)", false, 0, true, 5.0},
        {"5f)", false, 0, true, 5.0},      {"-.5)", false, 0, true, -0.5},
        {"0x1F)", true, 31, false, 0.0},   {"-12) + 3", true, -12, true, -12.0},
        {"-0x1F)", false, 0, false, 0.0},  {" 5)", false, 0, false, 0.0},
        {"1e3)", false, 0, false, 0.0},    {"5", false, 0, false, 0.0},
        {"1.25f )", false, 0, false, 0.0}, {"4294967297)", true, 1, true, 4294967297.0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        // Both results start at -1, so the expected 0 of a failing case shows that the parser
        // writes 0 on failure and does not leave the old value.
        int32_t integer = -1;
        double real = -1;
        EXPECT_EQ(ParseModValInt(test.text, integer), test.isInt);
        EXPECT_EQ(integer, test.intValue);
        EXPECT_EQ(ParseModValDouble(test.text, real), test.isReal);
        EXPECT_EQ(real, test.realValue);
    }

    // A name stands for its value and, unlike a number, may be followed by something other than a
    // parenthesis. The table is shared, so it is emptied once the unknown name has been tried.
    ModValNamedConstants()["kSpeed"] = 7;
    int32_t named = 0;
    EXPECT_TRUE(ParseModValInt("kSpeed + 1", named));
    EXPECT_EQ(named, 7);
    EXPECT_FALSE(ParseModValInt("kOther)", named));
    ModValNamedConstants().clear();

    std::string text;
    EXPECT_TRUE(ParseModValString(R"("a\"b\\c\nd\te" junk)", text));
    EXPECT_EQ(text, "a\"b\\c\nd\te");
    // Four ways to fail: an escape that is not known, no closing quote, no opening quote, and a
    // text that ends right after a backslash.
    for (const char* bad : {R"("a\qb")", "\"open", "5)", R"("ends in \)"})
        EXPECT_FALSE(ParseModValString(bad, text)) << bad;
}

TEST(ModValParsersTest, SplitsTheTrailingPairOfASiteText)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* path;
        int32_t first;
        int32_t second;
    };
    // The split works from the end: digits, a comma, digits, and a path that must not be empty.
    // "ab1,2,3" therefore gives "ab1," with 2 and 3, and "12,3" fails because no path would be
    // left. After a failure the text is as it was.
    const Case cases[] = {
        {"tuning/board12,340", true, "tuning/board", 12, 340},
        {"ab1,2,3", true, "ab1,", 2, 3},
        {"a,1", false, "a,1", 0, 0},
        {"12,3", false, "12,3", 0, 0},
        {"ab12", false, "ab12", 0, 0},
        {"ab12,", false, "ab12,", 0, 0},
        {"path", false, "path", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        std::string text = test.text;
        int32_t first = 0;
        int32_t second = 0;
        EXPECT_EQ(SplitTrailingPair(text, &first, &second), test.ok);
        EXPECT_EQ(text, test.path);
        EXPECT_EQ(first, test.first);
        EXPECT_EQ(second, test.second);
    }
}

// Drains the lexer and returns the line and value text of each site. The error line is compared
// only when an error is expected, so callers that expect none pass 0.
std::vector<std::pair<int, std::string>> SitesOf(const std::string& source,
                                                 ModValLexer::Error expected, int errorLine)
{
    std::istringstream stream(source);
    ModValLexer lexer(stream);
    std::vector<std::pair<int, std::string>> sites;
    ModValLexer::Site site;
    // NextSite also returns false when the lexer fails, so only the error read after the loop
    // tells a clean end from a broken source.
    while (lexer.NextSite(site))
        sites.emplace_back(site.line, site.valueText);
    EXPECT_EQ(lexer.GetError(), expected);
    if (expected != ModValLexer::Error::None)
    {
        EXPECT_EQ(lexer.GetLine(), errorLine);
    }
    return sites;
}

TEST(ModValLexerTest, FindsSitesOutsideLiteralsAndComments)
{
    // A letter before the M rules a site out but an underscore does not, so AM(2) is skipped and
    // _M(3) is found. A backslash at the end of a line carries a comment or a string over to the
    // next. Character literals are not known: the quote in '"' opens a string that hides M(17),
    // and the next one closes it before M(18).
    const std::string source = "M(1) at the start is no site\n"
                               "x = AM(2) + _M(3) + (M(4)) + y=M2(5);\n"
                               "s = \"M(6) \\\" M(7)\"; t = \"\\\\\"; M(8)\n"
                               "// M(9) \\\n"
                               "   M(10) still a comment\n"
                               "/* M(11)\n"
                               " M(12) */ M(13) /*/ M(14) */\r\n"
                               "q = \"go on \\\n"
                               " M(15)\"; M(16)\n"
                               "c = '\"'; M(17) '\"' M(18)\n";
    // The value text runs from behind the opening parenthesis to the end of the line, without the
    // line break, so sites on one line have overlapping texts.
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "3) + (M(4)) + y=M2(5);"},
        {2, "4)) + y=M2(5);"},
        {2, "5);"},
        {3, "8)"},
        {7, "13) /*/ M(14) */"}, // "/*/" opens and closes
        {7, "14) */"},
        {9, "16)"},
        {10, "18)"},
    };
    EXPECT_EQ(SitesOf(source, ModValLexer::Error::None, 0), expected);
}

TEST(ModValLexerTest, UnclosedLiteralsAndCommentsFailOnTheirLine)
{
    SitesOf("a\nb = \"open\nM(1)\n", ModValLexer::Error::Quotes, 2);
    SitesOf("a\nb = \"open \\\n", ModValLexer::Error::Quotes, 2);
    SitesOf("a\n/* open\nM(1)\n", ModValLexer::Error::BlockComment, 3);
    SitesOf("a\n// goes on \\\n", ModValLexer::Error::LineComment, 2);
    // A line far longer than the limit is cut, and the next line is the next one.
    const auto sites =
        SitesOf(std::string(20000, ' ') + "M(1)\n M(2)\n", ModValLexer::Error::None, 0);
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].first, 2);
}

// Keeps each message as "title|text" instead of showing it, so one comparison covers both. The
// icon is not recorded.
class CapturingHost : public ModValHost
{
public:
    void ShowModValMessage(const std::string& text, const std::string& title, Icon) override
    {
        messages.push_back(title + "|" + text);
    }
    std::vector<std::string> messages;
};

class ModValStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ModValStore::Clear();
        ModValHost::SetCurrent(&host);
    }
    // The sites are local variables of the test body and are gone by now, so the list of pointers
    // is emptied first. The host is a member of this fixture and must not stay current after it.
    void TearDown() override
    {
        ModValStore::Sites().clear();
        ModValStore::Clear();
        ModValHost::SetCurrent(nullptr);
    }

    // Writes the source with a modification time seconds after now.
    std::string WriteSource(const std::string& text, int seconds)
    {
        const auto file = folder.MakeFile("tune.cpp", text);
        // Set times 10 and 20 seconds ahead make the second version clearly newer, even if both
        // are written within one tick of the file clock.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(seconds));
        return file.string();
    }

    TempFolder folder;
    CapturingHost host;
};

TEST_F(ModValStoreTest, WithoutSitesEveryKeyEndsWithTheNoneWarning)
{
    // The second press must give the same answer as the first, with exactly one more message.
    for (int press = 0; press < 2; ++press)
    {
        EXPECT_FALSE(ModValStore::ReparseModVals());
        ASSERT_EQ(host.messages.size(), size_t(press + 1));
        EXPECT_EQ(host.messages.back(),
                  "MODVAL WARNING!|WARNING: No file changes detected.  Files parsed: \r\n  none");
    }
}

TEST_F(ModValStoreTest, ReparsesRegisteredFilesAndWarnsWhenNothingChanged)
{
    const std::string path = WriteSource("int a = M(5), b = M1(\"x\");\n"
                                         "double c = M(2.5f);\n",
                                         10);
    const std::string sites[] = {path + "1,1", path + "2,1", path + "3,2"};
    ModValSite a{1, nullptr, sites[0].c_str()};
    ModValSite b{1, nullptr, sites[1].c_str()};
    ModValSite c{1, nullptr, sites[2].c_str()};
    ModValStore::Sites() = {&a, &b, &c};
    ModValStore::FindModValMarkers();
    // Only a is registered by hand; the checks on b and c below show that they get their records
    // without it.
    ModValStore::RegisterModValSite(&a);

    EXPECT_TRUE(ModValStore::ReparseModVals());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(a.record->intValue, 5);
    EXPECT_EQ(b.registration, 0);
    EXPECT_EQ(b.record->textValue, "x");
    EXPECT_DOUBLE_EQ(c.record->realValue, 2.5);
    EXPECT_TRUE(c.record->valid);

    EXPECT_FALSE(ModValStore::ReparseModVals());
    EXPECT_EQ(host.messages.back(),
              "MODVAL WARNING!|WARNING: No file changes detected.  Files parsed: \r\n  " + path);

    // A bad value fails with its line; values stored before it stay.
    WriteSource("int a = M(6), b = M1(\"x\");\ndouble c = M( 1);\n", 20);
    EXPECT_FALSE(ModValStore::ReparseModVals());
    EXPECT_EQ(host.messages.back(),
              "MODVAL ERROR|ERROR in " + path + " on line 2.  Parsing Error.");
    EXPECT_EQ(a.record->intValue, 6);
    EXPECT_DOUBLE_EQ(c.record->realValue, 2.5);

    // A source gone, or one that is no plain file (a named pipe, never waited on), cannot be
    // opened.
    std::filesystem::remove(path);
    EXPECT_FALSE(ModValStore::ReparseModVals());
    EXPECT_EQ(host.messages.back(),
              "MODVAL ERROR!|ERROR: Unable to open " + path + " for reparsing.");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // With the list emptied, the last comparison also proves that exactly one message is shown.
    host.messages.clear();
    EXPECT_FALSE(ModValStore::ReparseModVals());
    EXPECT_EQ(host.messages, std::vector<std::string>{"MODVAL ERROR!|ERROR: Unable to open " +
                                                      path + " for reparsing."});
}

} // namespace
} // namespace Vorn
