/*
 * Compares conversions between UTF-16, wide strings, UTF-8 and code page 1251 with fixed expected
 * bytes, both ways where there is a way back. One wide character is taken to hold a whole code
 * point, as with the 32-bit wchar_t of Linux. Malformed or unmappable input is expected to give
 * replacement characters.
 */
#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

using namespace Vorn::Platform;

TEST(TextEncodingTest, Utf16SurrogatePairsJoinAndSplit)
{
    const std::u16string utf16 = {u'A', 0x0416, 0xD83D, 0xDE00, u'z'};
    const std::wstring wide = {L'A', wchar_t(0x0416), wchar_t(0x1F600), L'z'};
    EXPECT_EQ(Utf16ToWide(utf16), wide);
    EXPECT_EQ(WideToUtf16(wide), utf16);

    // Unpaired surrogates survive a round trip unchanged.
    const std::u16string lone = {0xDC00, u'x', 0xD800};
    EXPECT_EQ(WideToUtf16(Utf16ToWide(lone)), lone);
    // 0x110000 is one past the last Unicode code point, so it has no surrogate pair.
    EXPECT_EQ(WideToUtf16(std::wstring(1, wchar_t(0x110000))), std::u16string(1, 0xFFFD));
}

TEST(TextEncodingTest, Cp1251MapsToUtf8BothWays)
{
    struct Case
    {
        std::string cp1251;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain ASCII/\\", "plain ASCII/\\"},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"\xA8\xB8", "Ёё"},
        {"\x88\xB9\x96", "€№–"},
        {"\xC0\xDF\xE0\xFF", "АЯая"},
        {"\x98", "\xC2\x98"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
        // Starts as the opposite of what is expected, so a call that never sets it fails the test.
        bool lossless = false;
        EXPECT_EQ(Utf8ToCp1251(c.utf8, &lossless), c.cp1251) << c.utf8;
        EXPECT_TRUE(lossless) << c.utf8;
    }
}

TEST(TextEncodingTest, Utf8ToCp1251ReplacesWhatItCannotHold)
{
    bool lossless = true;
    EXPECT_EQ(Utf8ToCp1251("caf\xC3\xA9", &lossless), "caf?");
    EXPECT_FALSE(lossless);
    // The literal is split because b is a hex digit and would join the escape before it.
    EXPECT_EQ(Utf8ToCp1251("a\xFF"
                           "b\xC3"),
              "a?b?");
    EXPECT_EQ(Utf8ToCp1251("\xC0\xAF"), "??"); // overlong '/'
}

TEST(TextEncodingTest, Utf8AndWideRoundTripAndRejectMalformed)
{
    const std::wstring wide = {L'a', wchar_t(0xE9), wchar_t(0x0416), wchar_t(0x20AC),
                               wchar_t(0x1F600)};
    EXPECT_EQ(WideToUtf8(wide), "a\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToWide(WideToUtf8(wide)), wide);
    // ED A0 80 would encode the surrogate U+D800; each of the three bytes is replaced by itself.
    EXPECT_EQ(Utf8ToWide("x\xED\xA0\x80y"), std::wstring(L"x\uFFFD\uFFFD\uFFFDy"));
    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
}
