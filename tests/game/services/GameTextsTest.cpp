/*
 * Tests for the table of game texts, from the bytes of a file to the text looked up by its number,
 * and for the helpers that split, read and format texts. Bytes are decoded to wide text first, and
 * Parse then takes that text line by line. Load does both for a file and also warns about content
 * it cannot use. The tests build their bytes by hand, so that signatures, line ends and broken
 * characters are exact.
 */
#include "game/services/GameTexts.h"
#include "game/services/GameTextFormat.h"
#include "game/services/GameTextLines.h"
#include "tests/platform/system/TempFolder.h"
#include "tests/platform/system/WarningCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <utility>

namespace
{

using Vorn::GameTexts;

// Writes the low byte first, as the signature FF FE announces. Each wchar_t becomes one 16-bit
// unit, so lone surrogates can be written too, but anything above 0xFFFF would lose its upper
// bits.
std::string Utf16Bytes(const std::wstring& text, bool signature)
{
    std::string bytes = signature ? "\xFF\xFE" : "";
    for (wchar_t c : text)
    {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

TEST(GameTextsTest, LinesGiveIdAndText)
{
    struct Case
    {
        const wchar_t* line;
        int id;
        const wchar_t* text;
    };
    // One space after the number is the separator and the rest belongs to the text, so "9  spaced"
    // keeps a space. A tab becomes four spaces before that, which leaves three in front of "word".
    // A backslash followed by n turns into a line break.
    const Case cases[] = {
        {L"-1 Tavik", -1, L"Tavik"},
        {L"5 two\\nlines", 5, L"two\nlines"},
        {L"6 ", 6, L""},
        {L"7", 7, L""},
        {L"8\tword", 8, L"   word"},
        {L"9  spaced", 9, L" spaced"},
        {L"10 \x41F\x440\x438\x432\x435\x442", 10, L"\x41F\x440\x438\x432\x435\x442"},
    };
    for (const Case& c : cases)
    {
        GameTexts texts;
        texts.Parse(c.line);
        // Lookup gives an empty text for an unknown id as well, so Has is what tells the entry "7"
        // from a missing one.
        EXPECT_TRUE(texts.Has(c.id)) << c.id;
        EXPECT_EQ(texts.Lookup(c.id), c.text) << c.id;
    }
}

TEST(GameTextsTest, CommentsEmptyLinesAndRepeats)
{
    GameTexts texts;
    texts.Parse(L"comment line\n\n0 zero\n12 first\n12 second\n13 last\r");
    // Texts 12 and 13 are left: a line without a number and a line numbered 0 are not kept, and
    // the later of two equal ids wins.
    EXPECT_EQ(texts.All().size(), 2u);
    EXPECT_EQ(texts.Lookup(12), L"second");
    // Carriage returns are kept: only the file decoding folds CR LF.
    EXPECT_EQ(texts.Lookup(13), L"last\r");
    EXPECT_EQ(texts.Lookup(99), L"");
}

TEST(GameTextsTest, FileEncodingsAreDecodedAsUnicodeTextMode)
{
    const std::wstring text = L"12 first\r\n13 \x43F\x440\x438";
    // The UTF-8 literal is split after its signature because a hex escape takes in all the hex
    // digits that follow, and "12" would become part of it.
    for (const std::string& bytes : {Utf16Bytes(text, true), Utf16Bytes(text, false),
                                     std::string("\xEF\xBB\xBF"
                                                 "12 first\r\n13 \xD0\xBF\xD1\x80\xD0\xB8")})
    {
        GameTexts texts;
        texts.Parse(Vorn::DecodeUnicodeText(bytes));
        EXPECT_EQ(texts.Lookup(12), L"first");
        EXPECT_EQ(texts.Lookup(13), L"\x43F\x440\x438");
    }
}

// A file that is no texts table as the game reads it (UTF-8 saved without its signature reads
// as UTF-16) is told about once, in one line saying what the file must be and what the game
// goes on with; a table with characters that are not text in some texts is read, and one line
// says where they were replaced.
TEST(GameTextsTest, AGarbageTableIsToldOnceAndStillLoads)
{
    TempFolder folder;
    const auto previous = std::filesystem::current_path();
    // The files are loaded by bare name because the expected warnings start with the name as it
    // was given.
    std::filesystem::current_path(folder.Path());
    std::string noise;
    // 251 is a prime that does not divide 7919, so the bytes run through all values from 0 to 250
    // before repeating, and are the same in every run.
    for (int i = 0; i < 600; ++i)
        noise += static_cast<char>((i * 7919) % 251);
    const std::string notATable = "not read as a texts table: the file must be UTF-16, or UTF-8 "
                                  "starting with its signature (EF BB BF), in lines of a number "
                                  "and a text; the game goes on with no texts";
    const std::wstring high(1, wchar_t(0xD800));
    const std::wstring low(1, wchar_t(0xDC00));
    const struct
    {
        std::string name;
        std::string bytes;
        std::string message; // empty: no warning
    } files[] = {
        {"good.txt", Utf16Bytes(L"12 first\r\n13 second", true), ""},
        {"utf8.txt", "12 first\r\n13 \xD0\xBF\xD1\x80\xD0\xB8\r\n", notATable},
        {"noise.txt", noise, notATable},
        {"nothing.txt", Utf16Bytes(L"only words here", true), notATable},
        {"broken.txt",
         "\xEF\xBB\xBF"
         "12 \xC3\x28 bad",
         "1 text read; characters that are not text were replaced by U+FFFD on line 1"},
        {"surrogates.txt",
         Utf16Bytes(L"12 ok\n13 a" + high + L"b\n\n# a comment " + low + L"\n14 " + low +
                        L"c\x01\n",
                    false),
         "3 texts read; characters that are not text were replaced by U+FFFD on 2 lines, the "
         "first line 2"},
    };
    for (const auto& file : files)
        folder.MakeFile(file.name, file.bytes);
    WarningCapture warnings;
    // Each load uses a new object, so telling a warning once cannot depend on state kept in a
    // GameTexts. Load returns true even for a file that is no table.
    for (int round = 0; round < 2; ++round)
        for (const auto& file : files)
            EXPECT_TRUE(GameTexts().Load(file.name)) << file.name;
    GameTexts replaced;
    replaced.Load("surrogates.txt");
    // Restored before the temporary folder goes away, so that the process is not left in a removed
    // directory.
    std::filesystem::current_path(previous);
    std::vector<std::string> expected;
    for (const auto& file : files)
        if (!file.message.empty())
            expected.push_back(file.name + ": " + file.message);
    EXPECT_EQ(warnings.lines, expected);
    EXPECT_EQ(replaced.Lookup(12), L"ok");
    // The literal is split because b is a hex digit and would otherwise extend the escape.
    EXPECT_EQ(replaced.Lookup(13), L"a\xFFFD"
                                   L"b");
    // The control character 0x01 is replaced just like the lone surrogate.
    EXPECT_EQ(replaced.Lookup(14), L"\xFFFD"
                                   L"c\xFFFD");
    EXPECT_FALSE(GameTexts().Load("missing.txt"));
}

TEST(GameTextsTest, WordSplittingAndNarrowLines)
{
    std::vector<std::string> words{"kept"};
    // Words are added behind those already in the list. A leading space gives one empty word,
    // while doubled and trailing spaces give none.
    Vorn::SplitWords(" a  b ", words);
    EXPECT_EQ(words, (std::vector<std::string>{"kept", "", "a", "b"}));
    std::vector<std::wstring> wide;
    // A tab does not separate wide words.
    Vorn::SplitWideWords(L"x\ty z", wide);
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"x\ty", L"z"}));

    // Empty lines are skipped, so an empty result means that the input has ended.
    std::istringstream in("\n\nfirst\r\n\tsecond\\nline\nlast");
    EXPECT_EQ(Vorn::ReadTextLine8(in), "first");
    EXPECT_EQ(Vorn::ReadTextLine8(in), "    second\nline");
    EXPECT_EQ(Vorn::ReadTextLine8(in), "last");
    EXPECT_EQ(Vorn::ReadTextLine8(in), "");
}

TEST(GameTextsTest, FormatsTakeOnlyTheirOneArgument)
{
    using Vorn::FormatTextWithInt;
    using Vorn::FormatTextWithString;
    // The conversion must match the argument: one %s for a string, one %d for a number. A text
    // with no conversion is fine too, and %% still becomes a single percent sign.
    EXPECT_EQ(FormatTextWithString(L"Hello, %s!", L"Anna"), L"Hello, Anna!");
    EXPECT_EQ(FormatTextWithString(L"100%% sure", L"Anna"), L"100% sure");
    EXPECT_EQ(FormatTextWithInt(L"%d left", 3), L"3 left");
    // Anything else is shown as it stands.
    for (const wchar_t* bad : {L"%s and %s", L"%d", L"%n", L"%*s", L"%S", L"%f"})
        EXPECT_EQ(FormatTextWithString(bad, L"x"), bad);
    for (const wchar_t* bad : {L"%s", L"%d %d", L"%n", L"%.*d"})
        EXPECT_EQ(FormatTextWithInt(bad, 1), bad);
}

} // namespace
