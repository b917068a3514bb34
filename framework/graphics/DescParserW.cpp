/*
 * Turns the text of a font descriptor into commands and runs them in order until one fails. The
 * text is decoded to wide characters, cut at semicolons, and each piece split into a tree of
 * tokens and lists that goes to the subclass's ExecuteCommand. The value readers and Define serve
 * that subclass: they replace names by the defines made so far, so a define must come before a
 * list that uses it. The defines outlive a run, while the current command's text and line number
 * hold only while it runs.
 */
#include "framework/graphics/DescParserW.h"

#include "framework/core/Strings.h"
#include "platform/system/DataFileOpener.h"

#include <algorithm>
#include <iterator>

namespace Vorn
{

namespace
{

const wchar_t* const kMissingCommand = L"Missing Command";
const wchar_t* const kUnexpectedListEnd = L"Unexpected List End";
const wchar_t* const kUnexpectedListStart = L"Unexpected List Start";
const wchar_t* const kUnterminatedSingle = L"Unterminated Single Quotes";
const wchar_t* const kUnterminatedDouble = L"Unterminated Double Quotes";
const wchar_t* const kUnterminatedList = L"Unterminated List";
const wchar_t* const kUnableToDereference = L"Unable to Dereference ";

// The line feed counts because a command may span lines, and the assembler keeps a line feed
// between their words.
bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L',';
}
bool IsQuote(wchar_t c)
{
    return c == L'\'' || c == L'"';
}

// Byte order mark FF FE: UTF-16 little-endian; FE FF: big-endian; else one
// character per byte.
std::wstring DecodeDescriptor(const std::string& bytes)
{
    std::wstring text;
    // Through unsigned char, since a signed char would make 0xFF negative and the mark would never
    // match.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const bool little = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    const bool big = bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF;
    if (!little && !big)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            text.push_back(static_cast<wchar_t>(byte(i)));
        }
        return text;
    }
    // Starts after the two mark bytes; an odd last byte is dropped. Little-endian FF FE 41 00
    // gives high 00 and low 41, so one character 0x0041.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    {
        const unsigned high = little ? byte(i + 1) : byte(i);
        const unsigned low = little ? byte(i) : byte(i + 1);
        text.push_back(static_cast<wchar_t>(high << 8 | low));
    }
    return text;
}

// Cuts the decoded text of a descriptor into commands.
class CommandAssembler
{
public:
    CommandAssembler(std::wstring& command, int32_t& commandLine)
        : command(command), commandLine(commandLine)
    {
    }

    // Feeds one character; true when it ended a command.
    bool Feed(wchar_t c)
    {
        // Dropped before all else, so CR LF line ends act as a lone line feed.
        if (c == L'\r')
        {
            return false;
        }
        if (c == L'\n')
        {
            FeedLineFeed();
            return false;
        }
        // Blanks at the start of a line are dropped, even inside a quoted string that began on an
        // earlier line. Only a # that is the first other character of a line or of a command
        // starts a comment; in "a # b" it is ordinary text.
        if (atLineStart)
        {
            if (c == L' ' || c == L'\t')
            {
                return false;
            }
            atLineStart = false;
            inComment = c == L'#';
        }
        if (inComment)
        {
            return false;
        }
        return FeedOrdinary(c);
    }

    // Forgets the quoting state when a command has been taken.
    void StartCommand()
    {
        // The line feed count stays, because line numbers run through the whole text. Being at a
        // line start again lets blanks or a comment follow a semicolon on the same line.
        atLineStart = true;
        inComment = inSingle = inDouble = backslashHeld = false;
    }

private:
    void FeedLineFeed()
    {
        ++lineFeeds;
        // Blank and comment lines add nothing, so an empty command stays empty and its line number
        // is taken from its first real character.
        if (!atLineStart && !inComment)
        {
            ReleaseBackslash();
            Append(L'\n');
        }
        // The quote flags are left alone, so a quoted string can go on over a line end.
        inComment = false;
        atLineStart = true;
    }

    // Tracks quotes only to tell a semicolon that ends the command from one inside a string.
    // Quotes and backslashes stay in the command text, because the tokenizer interprets them
    // again.
    bool FeedOrdinary(wchar_t c)
    {
        const bool quoted = inSingle || inDouble;
        // The character after a backslash in quotes is added without being looked at, so an
        // escaped quote does not close the string here.
        if (backslashHeld)
        {
            ReleaseBackslash();
            Append(c);
            return false;
        }
        if (quoted && c == L'\\')
        {
            backslashHeld = true;
            return false;
        }
        if (c == L'\'' && !inDouble)
        {
            inSingle = !inSingle;
        }
        else if (c == L'"' && !inSingle)
        {
            inDouble = !inDouble;
        }
        else if (c == L';' && !quoted)
        {
            return true;
        }
        Append(c);
        return false;
    }

    void ReleaseBackslash()
    {
        if (backslashHeld)
        {
            backslashHeld = false;
            Append(L'\\');
        }
    }

    void Append(wchar_t c)
    {
        if (command.empty())
        {
            commandLine = lineFeeds + 1;
        }
        command.push_back(c);
    }

    // Both refer to the parser's own members, so CommandText and CommandLine describe the command
    // while it runs.
    std::wstring& command;
    int32_t& commandLine;
    int32_t lineFeeds = 0;
    bool atLineStart = true;
    bool inComment = false;
    bool inSingle = false;
    bool inDouble = false;
    bool backslashHeld = false;
};

} // namespace

// Returns false so that a failing step can report and leave in one statement.
bool DescParserW::ReportError(const std::wstring& message)
{
    lastError = message;
    return false;
}

const DataElement* DescParserW::FindDefine(const std::wstring& name) const
{
    auto found = defines.find(UpperCaseCp1251W(name));
    return found == defines.end() ? nullptr : found->second.get();
}

bool DescParserW::LoadDescriptor(const std::string& path)
{
    // Cleared first, so after a file that could not be read the result is false with an empty
    // error text.
    lastError.clear();
    commandLine = 0;
    const auto bytes = Platform::DataFileOpener::ReadNamed(path, Platform::PathSource::Program,
                                                           Platform::DataKind::FontDescriptor);
    return bytes && ExecuteText(DecodeDescriptor(*bytes));
}

bool DescParserW::ExecuteText(const std::wstring& text)
{
    CommandAssembler assembler(commandText, commandLine);
    commandText.clear();
    bool ok = true;
    // Goes one step past the last character, so a final command without a semicolon still runs.
    for (size_t i = 0; i <= text.size() && ok; ++i)
    {
        const bool ended = i == text.size() || assembler.Feed(text[i]);
        if (ended && !commandText.empty())
        {
            ok = ExecuteLine(commandText);
            commandText.clear();
        }
        if (ended)
        {
            assembler.StartCommand();
        }
    }
    // Reset after a failure as well: the line number of an error must be read while it is being
    // reported.
    commandText.clear();
    commandLine = 0;
    return ok;
}

bool DescParserW::ExecuteLine(const std::wstring& text)
{
    ListDataElement command;
    size_t position = 0;
    if (!Tokenize(text, command, false, position))
    {
        return false;
    }
    // Text of separators alone, such as a lone comma, is no error and runs nothing.
    if (command.elements.empty())
    {
        return true;
    }
    if (command.elements.front()->isList)
    {
        return ReportError(kMissingCommand);
    }
    return ExecuteCommand(command);
}

bool DescParserW::Tokenize(const std::wstring& text, ListDataElement& list, bool inList,
                           size_t& position)
{
    return TokenizeNested(text, list, inList, position, inList ? 1 : 0);
}

// Fills one list and calls itself for each opening bracket. The position is shared by all levels,
// so the caller goes on right after the closing bracket its nested call consumed. On failure the
// list keeps what was read so far.
bool DescParserW::TokenizeNested(const std::wstring& text, ListDataElement& list, bool inList,
                                 size_t& position, int depth)
{
    // The token being extended, owned by the list; null means the next character starts a new one.
    SingleDataElementW* token = nullptr;
    bool inSingle = false;
    bool inDouble = false;
    bool escaped = false;
    const auto append = [&](wchar_t c)
    {
        if (token == nullptr)
        {
            auto made = std::make_unique<SingleDataElementW>();
            token = made.get();
            list.elements.push_back(std::move(made));
        }
        token->text.push_back(c);
    };
    while (position < text.size())
    {
        const wchar_t c = text[position++];
        if (escaped)
        {
            escaped = false;
            append(c);
        }
        else if (c == L'\\')
        {
            escaped = true;
        }
        else if ((c == L'\'' && !inDouble) || (c == L'"' && !inSingle))
        {
            (c == L'\'' ? inSingle : inDouble) ^= true;
            // The quote stays in the token, since its first character later marks the text as a
            // literal rather than a define's name.
            append(c);
        }
        else if (inSingle || inDouble)
        {
            append(c);
        }
        else if (c == L')')
        {
            return inList ? true : ReportError(kUnexpectedListEnd);
        }
        else if (c == L'(')
        {
            // A bracket directly after a word is refused: "a(b)" fails, "a (b)" passes. The depth
            // test also bounds the recursion.
            if (token != nullptr || depth >= kMaxListDepth)
            {
                return ReportError(kUnexpectedListStart);
            }
            auto nested = std::make_unique<ListDataElement>();
            ListDataElement& filled = *nested;
            list.elements.push_back(std::move(nested));
            if (!TokenizeNested(text, filled, true, position, depth + 1))
            {
                return false;
            }
        }
        else if (IsSeparator(c))
        {
            token = nullptr;
        }
        else
        {
            append(c);
        }
    }
    if (inSingle)
    {
        return ReportError(kUnterminatedSingle);
    }
    if (inDouble)
    {
        return ReportError(kUnterminatedDouble);
    }
    return inList ? ReportError(kUnterminatedList) : true;
}

bool DescParserW::ReportUndefined(const std::wstring& name)
{
    return ReportError(kUnableToDereference + (L'"' + name + L'"'));
}

// A token has depth 0 and an empty list 1; "(a (b c))" gives 2.
int DescParserW::ListDepth(const DataElement& element)
{
    if (!element.isList)
    {
        return 0;
    }
    int deepest = 0;
    for (const auto& nested : static_cast<const ListDataElement&>(element).elements)
    {
        deepest = std::max(deepest, ListDepth(*nested));
    }
    return deepest + 1;
}

bool DescParserW::Dereference(const ListDataElement& source, ListDataElement& destination)
{
    size_t expanded = 0;
    return DereferenceNested(source, destination, 1, expanded);
}

// Lists count as well as their values: "(a (b c))" gives 5, three tokens and two lists.
size_t DescParserW::ElementCount(const DataElement& element)
{
    if (!element.isList)
    {
        return 1;
    }
    size_t count = 1;
    for (const auto& nested : static_cast<const ListDataElement&>(element).elements)
    {
        count += ElementCount(*nested);
    }
    return count;
}

// Builds a copy of the source with names replaced and quotes removed. The result must not be
// expanded again, as a word that was quoted would then be looked up as a define. The destination
// is cleared first, so it must be another list than the source, and it is incomplete after a
// failure.
bool DescParserW::DereferenceNested(const ListDataElement& source, ListDataElement& destination,
                                    int depth, size_t& expanded)
{
    destination.elements.clear();
    for (const auto& element : source.elements)
    {
        // One count runs through all nested lists, so the limit holds for the whole result.
        if (++expanded > kMaxExpandedElements)
        {
            return ReportError(kUnexpectedListStart);
        }
        if (element->isList)
        {
            auto nested = std::make_unique<ListDataElement>();
            if (!DereferenceNested(static_cast<const ListDataElement&>(*element), *nested,
                                   depth + 1, expanded))
            {
                return false;
            }
            destination.elements.push_back(std::move(nested));
            continue;
        }
        const std::wstring& text = static_cast<const SingleDataElementW&>(*element).text;
        // Tested before LooksLikeLiteral, which also accepts quoted text and would keep the
        // quotes.
        if (!text.empty() && IsQuote(text[0]))
        {
            destination.elements.push_back(std::make_unique<SingleDataElementW>(Unquote(text)));
        }
        else if (LooksLikeLiteral(text))
        {
            destination.elements.push_back(std::make_unique<SingleDataElementW>(text));
        }
        else if (const DataElement* value = FindDefine(text))
        {
            // Lists nested through defines are held to the same depth as brackets.
            // Defines built from defines can double in size each time: bound the expansion.
            expanded += ElementCount(*value);
            // At depth 1 a define of depth 63 still fits and one of 64 does not. A define "(a b
            // c)" adds 4 to the count, besides the 1 for its name.
            if (depth + ListDepth(*value) > kMaxListDepth || expanded > kMaxExpandedElements)
            {
                return ReportError(kUnexpectedListStart);
            }
            destination.elements.push_back(value->Clone());
        }
        else
        {
            return ReportUndefined(text);
        }
    }
    return true;
}

// Values are resolved now, so changing a define later does not alter those built from it. The old
// value is replaced only at the end, so a define may be built from its own earlier value, and a
// bad value leaves it as it was. BadName sets no error text; the caller has to.
DescParserW::DefineResult DescParserW::Define(const DataElement& name, const DataElement& value)
{
    if (name.isList)
    {
        return DefineResult::BadName;
    }
    const std::wstring& nameText = static_cast<const SingleDataElementW&>(name).text;
    if (LooksLikeLiteral(nameText))
    {
        return DefineResult::BadName;
    }
    std::unique_ptr<DataElement> stored;
    if (value.isList)
    {
        auto list = std::make_unique<ListDataElement>();
        if (!Dereference(static_cast<const ListDataElement&>(value), *list))
        {
            return DefineResult::BadValue;
        }
        stored = std::move(list);
    }
    else if (const DataElement* existing =
                 FindDefine(static_cast<const SingleDataElementW&>(value).text))
    {
        stored = existing->Clone();
    }
    else
    {
        // An unknown word is no error here, unlike inside a list; it is stored as written, quotes
        // included.
        stored = value.Clone();
    }
    StoreDefine(UpperCaseCp1251W(nameText), std::move(stored));
    return DefineResult::Made;
}

void DescParserW::StoreDefine(const std::wstring& upperName, std::unique_ptr<DataElement> value)
{
    // Replacing a define destroys its old value, so a pointer from FindDefine must not be kept
    // across this call.
    defines[upperName] = std::move(value);
}

// A token that names no define stands for itself. On false, out is unchanged and no error text is
// set.
bool DescParserW::GetString(const DataElement& element, std::wstring& out) const
{
    if (element.isList)
    {
        return false;
    }
    const std::wstring& text = static_cast<const SingleDataElementW&>(element).text;
    const DataElement* value = FindDefine(text);
    if (value == nullptr)
    {
        out = Unquote(text);
        return true;
    }
    if (value->isList)
    {
        return false;
    }
    out = Unquote(static_cast<const SingleDataElementW&>(*value).text);
    return true;
}

// Takes a list written out or the name of a define holding one. An unknown name is reported, but a
// define that is no list, or a list within the list, gives false without a message.
bool DescParserW::GetStringList(const DataElement& element, std::vector<std::wstring>& out)
{
    out.clear();
    ListDataElement values;
    if (element.isList)
    {
        if (!Dereference(static_cast<const ListDataElement&>(element), values))
        {
            return false;
        }
    }
    else
    {
        const std::wstring& name = static_cast<const SingleDataElementW&>(element).text;
        const DataElement* value = FindDefine(name);
        if (value == nullptr)
        {
            return ReportUndefined(name);
        }
        if (!value->isList)
        {
            return false;
        }
        // Used as stored: Define has already expanded the lists it keeps.
        values = static_cast<const ListDataElement&>(*value);
    }
    for (const auto& value : values.elements)
    {
        if (value->isList)
        {
            out.clear();
            return false;
        }
        out.push_back(static_cast<const SingleDataElementW&>(*value).text);
    }
    return true;
}

// Stops at the first text that is no number, leaving the earlier ones in out, so out is of use
// only on true.
bool DescParserW::GetIntList(const DataElement& element, std::vector<int32_t>& out)
{
    out.clear();
    std::vector<std::wstring> texts;
    if (!GetStringList(element, texts))
    {
        return false;
    }
    for (const std::wstring& text : texts)
    {
        int32_t value = 0;
        if (!ParseIntW(text, value))
        {
            return false;
        }
        out.push_back(value);
    }
    return true;
}

// Fails in the same way as GetIntList, with the numbers read before the bad one left in out.
bool DescParserW::GetDoubleList(const DataElement& element, std::vector<double>& out)
{
    out.clear();
    std::vector<std::wstring> texts;
    if (!GetStringList(element, texts))
    {
        return false;
    }
    for (const std::wstring& text : texts)
    {
        double value = 0.0;
        if (!ParseDoubleW(text, value))
        {
            return false;
        }
        out.push_back(value);
    }
    return true;
}

// Unlike GetStringList, allows nested lists and gives no message for an unknown name.
bool DescParserW::DataToList(const DataElement& element, ListDataElement& destination)
{
    if (element.isList)
    {
        return Dereference(static_cast<const ListDataElement&>(element), destination);
    }
    const DataElement* value = FindDefine(static_cast<const SingleDataElementW&>(element).text);
    if (value == nullptr || !value->isList)
    {
        return false;
    }
    destination = static_cast<const ListDataElement&>(*value);
    return true;
}

// Nested lists come out in brackets, as in "(a, (b, c))"; an empty one is "()".
std::wstring DescParserW::ElementToString(const DataElement& element)
{
    if (!element.isList)
    {
        return static_cast<const SingleDataElementW&>(element).text;
    }
    std::wstring text = L"(";
    const auto& elements = static_cast<const ListDataElement&>(element).elements;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        text += (i == 0 ? L"" : L", ") + ElementToString(*elements[i]);
    }
    return text + L")";
}

std::wstring DescParserW::Unquote(const std::wstring& text)
{
    if (text.empty() || !IsQuote(text[0]))
    {
        return text;
    }
    const wchar_t quote = text[0];
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Drops the enclosing kind of quote but keeps one that follows another, so a doubled quote
        // stands for one: "a""b" becomes a"b. The other kind of quote is kept.
        if (text[i] != quote || (i > 0 && text[i - 1] == quote))
        {
            result.push_back(text[i]);
        }
    }
    return result;
}

// Looks at the first character only, so "-abc" counts as a literal too. Define refuses such names,
// so a define it makes cannot hide a number or a quoted text.
bool DescParserW::LooksLikeLiteral(const std::wstring& text)
{
    if (text.empty())
    {
        return false;
    }
    const wchar_t c = text[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || IsQuote(c);
}

} // namespace Vorn
