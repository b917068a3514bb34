/*
 * Checks a text command parser by running short scripts through a subclass that logs each executed
 * command, reported error and typed read, then comparing that log with the expected one. A script
 * enters through Run or LoadDescriptor, the base class splits it into commands and calls back into
 * ExecuteCommand, and the value returned there decides whether the load goes on. Defines live in
 * the parser, so each table row gets a parser of its own. The tables cover splitting, language
 * errors and typed reads; the last two tests cover literals and file encodings.
 */
#include "framework/graphics/DescParserW.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Vorn
{
namespace
{

// Records every command and the results of the typed reads it asks for.
class RecordingParser : public DescParserW
{
public:
    // Entries stand in call order, so an error raised inside a read comes before that read's own
    // "fail" entry.
    std::vector<std::wstring> log;

    bool Run(const std::wstring& text) { return ExecuteText(text); }

    bool ReportError(const std::wstring& message) override
    {
        log.push_back(L"error " + message + L" @" + std::to_wstring(commandLine));
        return DescParserW::ReportError(message);
    }

    bool ExecuteCommand(ListDataElement& command) override
    {
        // The cast is unchecked. It relies on the parser refusing a command that starts with a
        // list, which the Missing Command case below expects.
        const std::wstring word = static_cast<SingleDataElementW&>(*command.elements[0]).text;
        if (command.elements.size() == 3 && word == L"Define")
        {
            const auto result = Define(*command.elements[1], *command.elements[2]);
            // ReportError's result becomes the command's result, and the bad define cases need it
            // to be false so that the load stops.
            return result == DefineResult::Made || ReportError(L"bad define");
        }
        if (command.elements.size() == 2 && word == L"Str")
        {
            std::wstring out;
            const bool ok = GetString(*command.elements[1], out);
            return Record(ok, out);
        }
        if (command.elements.size() == 2 && word == L"Strs")
        {
            std::vector<std::wstring> out;
            const bool ok = GetStringList(*command.elements[1], out);
            return Record(ok, Join(out));
        }
        if (command.elements.size() == 2 && word == L"Ints")
        {
            std::vector<int32_t> out;
            const bool ok = GetIntList(*command.elements[1], out);
            return Record(ok, Join(out));
        }
        if (command.elements.size() == 2 && word == L"Doubles")
        {
            std::vector<double> out;
            const bool ok = GetDoubleList(*command.elements[1], out);
            return Record(ok, Join(out));
        }
        if (command.elements.size() == 2 && word == L"List")
        {
            ListDataElement out;
            const bool ok = DataToList(*command.elements[1], out);
            return Record(ok, ElementToString(out));
        }
        // Any other command, including a known word with the wrong number of arguments, is logged
        // with its line and succeeds.
        log.push_back(ElementToString(command) + L" @" + std::to_wstring(commandLine));
        return true;
    }

private:
    bool Record(bool ok, const std::wstring& text)
    {
        // A failed read still logs what reached the output before the failure: Ints (7 +5 9) gives
        // "fail 7". Returning ok then ends the load on a failure.
        log.push_back((ok ? L"" : L"fail ") + text);
        return ok;
    }

    template <typename T> static std::wstring Join(const std::vector<T>& values)
    {
        std::wostringstream out;
        for (size_t i = 0; i < values.size(); ++i)
        {
            // Doubles take the stream's default format, so 1. is logged as 1 and '.5' as 0.5.
            out << (i == 0 ? L"" : L"|") << values[i];
        }
        return out.str();
    }
};

std::wstring Repeated(const std::wstring& text, int times)
{
    std::wstring result;
    for (int i = 0; i < times; ++i)
    {
        result += text;
    }
    return result;
}

// Nested(2) gives "A ((x))": depth counts the lists inside the command, not the command itself.
std::wstring Nested(int depth)
{
    return L"A " + std::wstring(depth, L'(') + L"x" + std::wstring(depth, L')');
}

struct TextCase
{
    std::wstring text;
    bool ok;
    std::vector<std::wstring> log;
};

void CheckCases(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases)
    {
        RecordingParser parser;
        EXPECT_EQ(parser.Run(c.text), c.ok) << testing::PrintToString(c.text);
        EXPECT_EQ(parser.log, c.log) << testing::PrintToString(c.text);
        // The current line and text must be back to zero and empty after a failed run as well as a
        // good one.
        EXPECT_EQ(parser.CommandLine(), 0);
        EXPECT_TRUE(parser.CommandText().empty());
    }
}

TEST(DescParserWTest, CommandsAndTokens)
{
    CheckCases({
        {L"A 1;B 2", true, {L"(A, 1) @1", L"(B, 2) @1"}},
        {L"\n\n  A\n 1\n2;", true, {L"(A, 1, 2) @3"}},
        {L"\r\nA 1\r\n", true, {L"(A, 1) @2"}},
        {L";;  ;\n", true, {}},
        {L"# B 1; C\nA", true, {L"(A) @2"}},
        {L"A x#y", true, {L"(A, x#y) @1"}},
        {L"A 1;# B\nC", true, {L"(A, 1) @1", L"(C) @2"}},
        {L"A \"a;b\"", true, {L"(A, \"a;b\") @1"}},
        {L"A 'x\n  #c;\n';B", true, {L"(A, 'x\n') @1", L"(B) @3"}},
        {L"A \"a\\\"b\"", true, {L"(A, \"a\"b\") @1"}},
        {L"A ,, 1 ,\t2,", true, {L"(A, 1, 2) @1"}},
        {L"A (1 2)(3 4)", true, {L"(A, (1, 2), (3, 4)) @1"}},
        {L"A (1 2)x", true, {L"(A, (1, 2), x) @1"}},
        {L"A ()", true, {L"(A, ()) @1"}},
        {L"A a\\ b \\(c\\)", true, {L"(A, a b, (c)) @1"}},
        {L"A c:\\dir\\f.png c:/dir/f.png", true, {L"(A, c:dirf.png, c:/dir/f.png) @1"}},
        {L"A ab\"c d\"e", true, {L"(A, ab\"c d\"e) @1"}},
        {Nested(DescParserW::kMaxListDepth),
         true,
         {L"(A, " + std::wstring(64, L'(') + L"x" + std::wstring(64, L')') + L") @1"}},
    });
}

TEST(DescParserWTest, LanguageErrorsStopTheLoad)
{
    // Commands before the error have already run and those after it do not: in the first case A is
    // logged and C is not. Lists may nest 64 deep, whether written out or built by defines. A
    // starts at depth 1 and 63 wrappings bring it to 64, which List can still show; one more is
    // refused. The doubling case reaches only depth 41, so a bound on size has to stop it.
    CheckCases({
        {L"A 1;B a(b);C", false, {L"(A, 1) @1", L"error Unexpected List Start @1"}},
        {L"A )", false, {L"error Unexpected List End @1"}},
        {L"A\n(1", false, {L"error Unterminated List @1"}},
        {L"A 'x", false, {L"error Unterminated Single Quotes @1"}},
        {L"A \"x", false, {L"error Unterminated Double Quotes @1"}},
        {L"\n(1) A", false, {L"error Missing Command @2"}},
        {Nested(DescParserW::kMaxListDepth + 1), false, {L"error Unexpected List Start @1"}},
        {L"A " + std::wstring(100000, L'('), false, {L"error Unexpected List Start @1"}},
        {L"Define A (1);" + Repeated(L"Define A (A);", 63) + L"Define A (A)",
         false,
         {L"error Unexpected List Start @1", L"error bad define @1"}},
        {L"Define A (1);" + Repeated(L"Define A (A);", 63) + L"List A",
         true,
         {L"(" + std::wstring(63, L'(') + L"1" + std::wstring(64, L')')}},

        // Each define doubles the one before: the expansion stops at its bound.
        {L"Define A (1 1);" + Repeated(L"Define A (A A);", 40) + L"List A",
         false,
         {L"error Unexpected List Start @1", L"error bad define @1"}},
    });
}

TEST(DescParserWTest, DefinesAndTypedReads)
{
    // Names ignore case, beyond ASCII too, and a later define replaces an earlier one. Values are
    // expanded when defined, which is why Define X (y) fails before Ints runs. A bare undefined
    // word is accepted by Str but is an error in Strs. Integers may be hexadecimal, as -x1F for
    // -31.
    CheckCases({
        {L"Define N (1 2);Ints N", true, {L"1|2"}},
        {L"Define n 5;Ints (N n 0x1F -x1F)", true, {L"5|5|31|-31"}},
        {L"Define L (1 2);List (L 3)", true, {L"((1, 2), 3)"}},
        {L"Define L (1 2);List l", true, {L"(1, 2)"}},
        {L"Define A (1);Define B a;List B", true, {L"(1)"}},
        {L"Define A 1;Define A 2;Ints (A)", true, {L"2"}},
        {L"Define \u0451\u0436 7;Ints (\u0401\u0416)", true, {L"7"}},
        {L"Define Q \"q\";Str Q;Str 'x';Str plain", true, {L"q", L"x", L"plain"}},
        {L"Define L (1);Str L", false, {L"fail "}},
        {L"Str (a)", false, {L"fail "}},
        {L"Strs (\"a\"\"b\" 'c' \"\")", true, {L"a\"b|c|\""}},
        {L"Strs (a)", false, {L"error Unable to Dereference \"a\" @1", L"fail "}},
        {L"Strs nope", false, {L"error Unable to Dereference \"nope\" @1", L"fail "}},
        {L"Define T 1;Strs T", false, {L"fail "}},
        {L"Strs (1 (2))", false, {L"fail "}},
        {L"Ints (7 +5 9)", false, {L"fail 7"}},
        {L"Doubles (3.25 -0.5 1. '.5')", true, {L"3.25|-0.5|1|0.5"}},
        {L"Doubles (1e3)", false, {L"fail "}},
        {L"Define 5 (1)", false, {L"error bad define @1"}},
        {L"Define (x) 1", false, {L"error bad define @1"}},
        {L"Define X (y);Ints (1)",
         false,
         {L"error Unable to Dereference \"y\" @1", L"error bad define @1"}},
        {L"List 1", false, {L"fail ()"}},
    });
}

TEST(DescParserWTest, UnquoteAndLiterals)
{
    struct Case
    {
        std::wstring text;
        std::wstring unquoted;
        bool literal;
    };
    // The first character decides a literal: a quote, digit or sign makes one, so 9x is literal
    // and x9 is not. Inside double quotes a doubled quote stands for one, and a lone inner quote
    // is dropped.
    for (const Case& c : std::vector<Case>{
             {L"abc", L"abc", false},
             {L"\"abc\"", L"abc", true},
             {L"\"a\"\"b\"", L"a\"b", true},
             {L"\"\"", L"\"", true},
             {L"\"a\"b\"", L"ab", true},
             {L"'it\"s'", L"it\"s", true},
             {L"-1", L"-1", true},
             {L"+1", L"+1", true},
             {L"9x", L"9x", true},
             {L"x9", L"x9", false},
         })
    {
        EXPECT_EQ(DescParserW::Unquote(c.text), c.unquoted) << testing::PrintToString(c.text);
        EXPECT_EQ(DescParserW::LooksLikeLiteral(c.text), c.literal);
    }
}

std::string Utf16(const std::wstring& text, bool little)
{
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (wchar_t c : text)
    {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

TEST(DescParserWTest, FilesReadInEveryEncoding)
{
    const std::wstring text = L"# font\nA \u00e9 (1 2);\nB 'x'";
    const std::string path = testing::TempDir() + "desc_encoding.txt";
    std::string latin1;
    for (wchar_t c : text)
    {
        latin1.push_back(static_cast<char>(c));
    }
    for (const std::string& bytes : {latin1, Utf16(text, true), Utf16(text, false)})
    {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the load. Binary mode keeps line ends from being translated, which would break
        // the UTF-16 pairs.
        std::ofstream(path, std::ios::binary) << bytes;
        RecordingParser parser;
        EXPECT_TRUE(parser.LoadDescriptor(path));
        EXPECT_EQ(parser.log,
                  (std::vector<std::wstring>{L"(A, \u00e9, (1, 2)) @2", L"(B, 'x') @3"}));
    }
    std::remove(path.c_str());
    // The file has just been removed, so this load must fail, and without reporting an error.
    RecordingParser missing;
    EXPECT_FALSE(missing.LoadDescriptor(path));
    EXPECT_TRUE(missing.log.empty());
}

} // namespace
} // namespace Vorn
