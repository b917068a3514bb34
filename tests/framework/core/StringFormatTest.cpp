/*
 * Pins the printf-like formatter, narrow and wide, including details on which C libraries differ.
 * The tests compare whole results of FormatString and FormatStringW; formats that the compiler's
 * check would reject go through Unchecked, which hands its arguments to VFormatString. The last
 * test covers FormatArguments, which describes the arguments a format takes without formatting
 * anything.
 */
#include "framework/core/Strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using namespace Vorn;

namespace
{

// Without the compiler's format check, for formats it would reject.
std::string Unchecked(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormatString(format, args);
    va_end(args);
    return text;
}

} // namespace

TEST(FormatTest, WideFormatsTakeWideStrings)
{
    const wchar_t* name = L"Ёлка";
    EXPECT_EQ(FormatStringW(L"Hello, %s!", name), L"Hello, Ёлка!");
    EXPECT_EQ(FormatStringW(L"[%6s|%-6s|%.2s]", name, name, name), L"[  Ёлка|Ёлка  |Ёл]");
    // In a wide format a capital S or C, like the h prefix, means narrow text, while l and w mean
    // wide text. The narrow byte E9 becomes the character with the same code.
    EXPECT_EQ(FormatStringW(L"%S %hs %ls %ws", "narrow\xE9", "h", L"l", L"w"), L"narrowé h l w");
    EXPECT_EQ(FormatStringW(L"%c%C%lc%hc", L'Ж', 'a', L'ё', 'b'), L"Жaёb");
    EXPECT_EQ(FormatStringW(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
    // 2.25 lies exactly halfway between 2.2 and 2.3 and is rounded to the even digit.
    EXPECT_EQ(FormatStringW(L"%i of %d, %05.1f%%", 3, -7, 2.25), L"3 of -7, 002.2%");
}

TEST(FormatTest, NarrowFormatsTakeNarrowStrings)
{
    // Here the capital letters and the l prefix mean wide text. A character above 0xFF has no
    // single byte and becomes a question mark.
    EXPECT_EQ(FormatString("%s/%S/%ls", "n\xC0", L"w\u00E9\u0416", L"l"), "n\xC0/w\xE9?/l");
    EXPECT_EQ(FormatString("%c%C%lc", 'x', L'\u00FF', L'\u0416'), "x\xFF?");
    EXPECT_EQ(Unchecked("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(FormatString("Exception at %04X:%08X", 0x1Bu, 0xDEADu), "Exception at 001B:0000DEAD");
    EXPECT_EQ(FormatString("%d", 12345), "12345");
}

TEST(FormatTest, IntegerAndFloatingConversions)
{
    EXPECT_EQ(FormatString("%.4i|%+d|% d|%-4d|%04d", 7, 5, 5, 5, -5), "0007|+5| 5|5   |-005");
    // Values wider than the length modifiers: the formatter narrows them as printf does.
    const char* narrowing = "%hhd %hd %hhu %hu";
    // Only the low bits are kept: 300 - 256 is 44, and 70000 - 65536 is 4464.
    EXPECT_EQ(FormatString(narrowing, 300, 70000, 300, 70000), "44 4464 44 4464");
    EXPECT_EQ(FormatString("%ld %lld %zu %jd %td", LONG_MIN, LLONG_MAX, SIZE_MAX, INTMAX_MIN,
                           ptrdiff_t(-3)),
              std::to_string(LONG_MIN) + " " + std::to_string(LLONG_MAX) + " " +
                  std::to_string(SIZE_MAX) + " " + std::to_string(INTMAX_MIN) + " -3");
    EXPECT_EQ(Unchecked("%I64d %I64u %Iu %I32d", -5LL, 6ULL, size_t(7), 8), "-5 6 7 8");
    EXPECT_EQ(FormatString("%o %x %X %#x", 8u, 255u, 255u, 255u), "10 ff FF 0xff");
    EXPECT_EQ(FormatString("Display is %4lu x %4lu [%2d:%2d]", 1024ul, 768ul, 4, 3),
              "Display is 1024 x  768 [ 4: 3]");
    // A negative width from an argument means left alignment, so -4 pads the 2 on its right to
    // four columns.
    EXPECT_EQ(FormatString("%*d|%-*d|%.*f|%*.*s", 4, 1, -4, 2, 2, 3.14159, 5, 2, "abc"),
              "   1|2   |3.14|   ab");
    // A negative precision counts as none given.
    EXPECT_EQ(FormatString("%.*d", -1, 5), "5");
    EXPECT_EQ(FormatString("%e %g %.3Lf", 1500.0, 0.0001, 2.5L), "1.500000e+03 0.0001 2.500");
}

TEST(FormatTest, PointersPercentAndCounts)
{
    const std::string pointer = FormatString("%p", reinterpret_cast<void*>(uintptr_t(0xBEEF)));
    // Pointers are padded with zeros to two upper-case digits per byte, without 0x; BEEF fills
    // four of them.
    EXPECT_EQ(pointer, std::string(2 * sizeof(void*) - 4, '0') + "BEEF");
    EXPECT_EQ(FormatString("%p", nullptr), std::string(2 * sizeof(void*), '0'));

    int count = 7;
    // %n takes its pointer argument but writes nothing through it: count stays 7, and the 3 still
    // reaches %d.
    EXPECT_EQ(FormatString("ab%n%d", &count, 3), "ab3");
    EXPECT_EQ(count, 7);
    EXPECT_EQ(Unchecked("100%% %5%"), "100% %");
}

TEST(FormatTest, UnknownAndUnfinishedConversionsAreCopied)
{
    // An unknown conversion uses up no argument, so the 4 goes to %d.
    EXPECT_EQ(Unchecked("%y|%-5k|%d", 4), "%y|%-5k|4");
    EXPECT_EQ(Unchecked("50%"), "50%");
    EXPECT_EQ(Unchecked("x%5"), "x%5");
    EXPECT_EQ(FormatStringW(L"%\u0416%d", 1), L"%\u04161");
}

TEST(FormatTest, StringPrecisionReadsNoFurther)
{
    const char narrow[3] = {'a', 'b', 'c'}; // no terminator
    const wchar_t wide[2] = {L'я', L'ю'};   // no terminator
    // The precision has to bound the search for the terminator too; measuring the whole string
    // first would read past the array.
    EXPECT_EQ(FormatString("%.3s", narrow), "abc");
    EXPECT_EQ(FormatStringW(L"%.2s", wide), L"яю");
}

TEST(FormatTest, LongOutputsAreWhole)
{
    const std::string line(200, 'x');
    EXPECT_EQ(FormatString("%s", line.c_str()), line);
    EXPECT_EQ(FormatStringW(L"%s", std::wstring(200, L'ж').c_str()), std::wstring(200, L'ж'));

    // Longer than the cap on widths and precisions checked below, which must not shorten a string
    // printed without either.
    const std::string big(1'500'000, 'q');
    const std::string text = FormatString("<%s|%s>", big.c_str(), big.c_str());
    EXPECT_EQ(text, "<" + big + "|" + big + ">");
    const std::wstring wideBig(1'500'000, L'ж');
    EXPECT_EQ(FormatStringW(L"%s%s", wideBig.c_str(), L"!"), wideBig + L"!");

    // Widths and precisions are capped.
    EXPECT_EQ(FormatString("%*d", 5'000'000, 1).size(), 1'000'000u);
    // This width does not fit in 32 bits, so reading its digits must reach the cap without
    // overflowing.
    EXPECT_EQ(Unchecked("%99999999999d", 1).size(), 1'000'000u);
}

TEST(FormatTest, ArgumentsOfAFormat)
{
    // One letter stands for each argument, in order. Lower-case s and c mean text of the format's
    // own width and capitals the other width, so %ls is s in a wide format and S in a narrow one.
    // Each star adds an i ahead of its conversion, and %% and unknown conversions add nothing.
    const std::pair<std::wstring, std::string> wide[] = {
        {L"Welcome, %s!", "s"},
        {L"%d items left, %i%%", "ii"},
        {L"%S %hs %ls %c %C %lc", "SSscCc"},
        {L"%*.*f %p %n", "iifpn"},
        {L"no conversions, %y %", ""},
    };
    for (const auto& [format, kinds] : wide)
        EXPECT_EQ(FormatArguments(format), kinds);
    EXPECT_EQ(FormatArguments(std::string("%s %S %ls %hs %lld")), "sSSsi");
}
