/*
 * Checks the string helpers: case folding, widening and narrowing, searching, trimming, number
 * parsing and grouping, and XML entities. Nearly all of it runs tables of inputs and exact
 * results, with many rows for the odd inputs whose handling callers may depend on. Narrow text is
 * treated as Windows-1251 by the case functions, but as bare byte values by the conversions.
 */
#include "framework/core/Strings.h"

#include <gtest/gtest.h>

using namespace Vorn;

namespace
{

// The Russian alphabet in Windows-1251 and in Unicode, upper and lower case.
const std::string kUpper1251 =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE"
    "\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF";
// The order must match kUpper1251, since whole strings are compared. The sixth letter and its
// upper-case form lie outside the main block, at B8 and A8, so the distance of 0x20 between the
// other pairs does not hold for them.
const std::string kLower1251 =
    "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE"
    "\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
const std::wstring kUpperWide = L"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
const std::wstring kLowerWide = L"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

} // namespace

TEST(CaseTest, NarrowFoldsLatinAndRussianWindows1251Letters)
{
    EXPECT_EQ(LowerCaseCp1251(kUpper1251), kLower1251);
    EXPECT_EQ(UpperCaseCp1251(kLower1251), kUpper1251);
    EXPECT_EQ(LowerCaseCp1251("\xCF\xD0\xC8\xC2\xC5\xD2 World"), "\xEF\xF0\xE8\xE2\xE5\xF2 world");
    EXPECT_EQ(UpperCaseCp1251("data/levels/room_1.xml"), "DATA/LEVELS/ROOM_1.XML");

    // Bytes outside the table stay: Ukrainian letters, signs, Latin-1 letters.
    const std::string others = "\xB2\xB3\xAA\xBA\xAF\xBF\xA1\xA2\x80\x90\xB9@[`{";
    EXPECT_EQ(LowerCaseCp1251(others), others);
    EXPECT_EQ(UpperCaseCp1251(others), others);

    // The ASCII version must leave the Russian bytes as they are.
    EXPECT_EQ(LowerCaseAscii("ABC xyz " + kUpper1251), "abc xyz " + kUpper1251);
}

TEST(CaseTest, WideFoldsLatinAndRussianLetters)
{
    EXPECT_EQ(LowerCaseCp1251W(kUpperWide), kLowerWide);
    EXPECT_EQ(UpperCaseCp1251W(kLowerWide), kUpperWide);
    EXPECT_EQ(UpperCaseCp1251W(L"ёж Tag"), L"ЁЖ TAG");
    EXPECT_EQ(LowerCaseCp1251W(L"ПРИВЕТ World"), L"привет world");

    // These have case pairs in Unicode but not in the table. U+00C0 is a Latin letter whose code
    // equals the Windows-1251 byte of a Russian one, so folding by byte value would wrongly change
    // it.
    const std::wstring others = L"ßéÉЄєІіЇїЎўҐґ\u00C0\u00E0";
    EXPECT_EQ(UpperCaseCp1251W(others), others);
    EXPECT_EQ(LowerCaseCp1251W(others), others);
}

TEST(ConversionTest, WidenAndNarrowAreByteForByte)
{
    std::string bytes;
    // The zero byte is left out, so the byte with value n sits at index n - 1.
    for (int i = 1; i < 256; ++i)
        bytes += char(i);
    const std::wstring wide = WidenString(bytes);
    ASSERT_EQ(wide.size(), bytes.size());
    // Widening copies the number and does not decode Windows-1251, where the byte C0 is the
    // Russian letter U+0410.
    EXPECT_EQ(wide[0xC0 - 1], L'\u00C0');
    EXPECT_EQ(NarrowString(wide), bytes);
    EXPECT_EQ(ToFrameworkString(bytes), wide);
    EXPECT_EQ(FromFrameworkString(wide), bytes);
    EXPECT_EQ(ToFrameworkStringW(L"\u0410x"), L"\u0410x");

    // One character above 0xFF empties the whole result, including the part before it.
    EXPECT_EQ(NarrowString(L"abc\u0410"), "");
    EXPECT_EQ(NarrowString(L"\u20AC"), "");
    EXPECT_EQ(NarrowString(L""), "");
}

TEST(SearchTest, FindNoCaseLowersAsciiOnly)
{
    struct Case
    {
        const char* haystack;
        const char* needle;
        int expected;
    };
    // An empty needle is found at 0, except in an empty haystack, where the answer is -1. C0 and
    // E0 are the two cases of one Russian letter and still do not match.
    const Case cases[] = {
        {"GeForce Radeon", "radeon", 8},
        {"GeForce Radeon", "GEFORCE", 0},
        {"abcabc", "CA", 2},
        {"abc", "abcd", -1},
        {"abc", "", 0},
        {"", "", -1},
        {"", "a", -1},
        {"\xC0\xE0", "\xE0", 1},
        {"\xC0", "\xE0", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindNoCase(c.haystack, c.needle), c.expected) << c.haystack << "/" << c.needle;
}

TEST(TrimTest, RemovesTheSixWhiteSpaceCharacters)
{
    // Inner spaces stay, and so does A0, the no-break space of Windows-1251.
    const std::pair<std::string, std::string> cases[] = {
        {"  a b  ", "a b"}, {"\t\n\v\f\r x\r\n", "x"},  {" \t\r\n", ""}, {"", ""},
        {"x", "x"},         {"\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimString(text), trimmed) << text;
}

TEST(NumberTest, ParseIntIsStrict)
{
    struct Case
    {
        std::string text;
        bool ok;
        int value;
    };
    // An x marks hexadecimal only as the second character, after a 0 or a minus sign: -x1F is -31,
    // while -0x5, x5 and 10x5 are refused. A lone minus or 0x counts as 0. Large values wrap to 32
    // bits, so 4294967295 gives -1.
    const Case cases[] = {
        {"0", true, 0},           {"42", true, 42},
        {"-12", true, -12},       {"0x1F", true, 31},
        {"0X1f", true, 31},       {"0x10", true, 16},
        {"-x1F", true, -31},      {"-", true, 0},
        {"0x", true, 0},          {"2147483647", true, 2147483647},
        {"4294967295", true, -1}, {"", false, 0},
        {"+5", false, 0},         {" 5", false, 0},
        {"5 ", false, 0},         {"1.0", false, 0},
        {"12a", false, 0},        {"-0x5", false, 0},
        {"0xg", false, 0},        {"x5", false, 0},
        {"10x5", false, 0},       {"0x1x", false, 0},
        {"1f", false, 0},
    };
    for (const auto& c : cases)
    {
        // Starting from 99 shows that a refused text sets the value to 0 and does not leave it
        // alone.
        int value = 99;
        EXPECT_EQ(ParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        value = 99;
        // The wide parser must agree with the narrow one on each row.
        EXPECT_EQ(ParseIntW(WidenString(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(NumberTest, ParseDoubleIsStrict)
{
    struct Case
    {
        std::wstring text;
        bool ok;
        double value;
    };
    // Digits may be missing on either side of the point, or altogether, but exponents, a plus
    // sign, spaces and a decimal comma are refused and give 0.
    const Case cases[] = {
        {L"3.25", true, 3.25}, {L"-0.5", true, -0.5}, {L"1.", true, 1.0},     {L".5", true, 0.5},
        {L"42", true, 42.0},   {L".", true, 0.0},     {L"-", true, 0.0},      {L"", false, 0.0},
        {L"1e3", false, 0.0},  {L"+1", false, 0.0},   {L"1.2.3", false, 0.0}, {L" 1", false, 0.0},
        {L"1,5", false, 0.0},
    };
    for (const auto& c : cases)
    {
        double value = 99;
        EXPECT_EQ(ParseDoubleW(c.text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(NumberTest, FormatWithCommasGroupsThousands)
{
    // A negative number gives an empty string, not a grouped one.
    const std::pair<int, std::wstring> cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1,000"},
        {123456, L"123,456"},
        {1234567, L"1,234,567"},
        {2147483647, L"2,147,483,647"},
        {-5, L""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatWithCommas(value), text) << value;
}

TEST(XmlTextTest, DecodesTheKnownEntitiesOnly)
{
    // An unknown name between an ampersand and a semicolon is dropped and leaves just the
    // ampersand; an ampersand with no semicolon after it stays as text. Decoding runs once, so
    // a&amp;lt; ends as a&lt; and not as a<.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"a&lt;b&gt;c", L"a<b>c"},
        {L"&amp;&quot;&apos;", L"&\"'"},
        {L"x&nbsp;y&cr;z", L"x y\nz"},
        {L"&#65;", L"&"},
        {L"&LT;", L"&"},
        {L"x & y", L"x & y"},
        {L"a&amp;lt;", L"a&lt;"},
        {L"&;&", L"&&"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(DecodeXmlEntities(text), decoded);
}
