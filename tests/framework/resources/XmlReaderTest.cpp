/*
 * Tests XmlReader by turning each item it returns into one line of text and comparing whole lists.
 * ReadText does this for a string, and XmlFile for bytes written to a temporary file, which brings
 * in encodings and path rules. A reader failure becomes the last line of a list, so a test sees
 * both the items delivered before it and the error itself. Other tests call the reader step by
 * step to check line numbers, sections and a custom character source.
 */
#include "framework/resources/XmlReader.h"
#include "TempFolder.h"
#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn
{
namespace
{

// One line per item: "[section]" then the item in a tag-like form, attributes in the
// order the reader added them; a failure ends the list with "error: text".
std::wstring Render(const XmlReaderItem& item)
{
    // The section is the path of open elements around the item, so a start tag shows its parents
    // only, while an end tag still shows the element it closes.
    std::wstring text = L"[" + item.section + L"]";
    switch (item.kind)
    {
    case XmlReaderItem::StartElement:
        text += L"<" + item.value;
        // A name stands in attributeOrder once for every time the reader added it, but the map
        // holds one value for it. A repeated attribute thus prints its last value each time: x=1
        // x=2 shows x=2 throughout.
        for (const std::wstring& name : item.attributeOrder)
            text += L" " + name + L"=" + item.attributes.at(name);
        return text + L">";
    case XmlReaderItem::EndElement:
        return text + L"</" + item.value + L">";
    case XmlReaderItem::Instruction:
        return text + L"<?" + item.value + L"|" + item.instructionText + L"?>";
    case XmlReaderItem::Comment:
        return text + L"<!--" + item.instructionText + L"-->";
    default:
        return text + item.value;
    }
}

// NextItem returns false both at the end and on failure, so the error is asked for afterwards. An
// element still open when the input ends is not an error: "<a>" gives one line.
std::vector<std::wstring> ReadAllElements(XmlReader& reader)
{
    std::vector<std::wstring> items;
    XmlReaderItem item;
    while (reader.NextItem(item))
        items.push_back(Render(item));
    if (reader.HadError())
        items.push_back(L"error: " + reader.GetErrorText());
    return items;
}

// Uses a new reader for each text, so no error or open section carries over from one case to the
// next.
std::vector<std::wstring> ReadText(const std::wstring& text, bool keepComments = false)
{
    XmlReader reader;
    reader.SetKeepComments(keepComments);
    reader.OpenText(text);
    return ReadAllElements(reader);
}

using Items = std::vector<std::wstring>;

// keepComments comes last with a default, so only the row that needs comments has to name it.
struct Case
{
    const char* what;
    std::wstring input;
    Items items;
    bool keepComments = false;
};

TEST(XmlReader, ItemsAndErrors)
{
    // These names and texts are one character over their bound, the shortest input that must be
    // refused.
    const std::wstring longName(XmlReader::kMaxNameLength + 1, L'n');
    const std::wstring longText(XmlReader::kMaxTextLength + 1, L't');
    std::wstring manyAttributes = L"<a";
    // The <= runs one time more than the bound, so the last attribute is the one too many.
    for (size_t i = 0; i <= XmlReader::kMaxAttributes; ++i)
        manyAttributes += L" a" + std::to_wstring(i) + L"=1";
    std::wstring deep;
    Items deepItems;
    std::wstring section;
    for (size_t i = 0; i < XmlReader::kMaxDepth; ++i)
    {
        deep += L"<d>";
        // The section is noted before it is extended, since an element's start tag does not count
        // itself: the lines are []<d>, [d]<d>, [d/d]<d> and so on.
        deepItems.push_back(L"[" + section + L"]<d>");
        section += section.empty() ? L"d" : L"/d";
    }
    // The loop fills the depth exactly to its bound. The case in the table adds one more <d>,
    // which must be the one that fails.
    deepItems.push_back(L"error: Nesting Too Deep");

    // The expected items record the reader's exact behaviour, odd parts included. An unknown
    // entity leaves only its ampersand, so "&x;" reads as "&", and the same holds for a name
    // exactly at the length bound. Runs of white space in text shrink to one space and vanish at
    // the ends. Quoted text keeps both its quotes and the markup inside.
    const Case cases[] = {
        {"attributes, text and end",
         L"<a x=\"1\" y=2>hi  there</a>",
         {L"[]<a x=1 y=2>", L"[a]hi there", L"[a]</a>"}},
        {"white space around and inside text",
         L"<a>  hi \n\t there  </a>",
         {L"[]<a>", L"[a]hi there", L"[a]</a>"}},
        {"self-closing by name", L"<b/>", {L"[]<b>", L"[b]</b>"}},
        {"self-closing after a quoted value adds it twice",
         L"<b x=\"1\"/>",
         {L"[]<b x=1 x=1>", L"[b]</b>"}},
        {"self-closing by a lone slash", L"<b x=\"1\" />", {L"[]<b x=1>", L"[b]</b>"}},
        {"comment dropped", L"<!-- note --><a/>", {L"[]<a>", L"[a]</a>"}},
        {"comment kept", L"<!-- note -->", {L"[]<!--note -->"}, true},
        {"comment needs white space", L"<!--x/>", {L"[]<!--x>", L"[!--x]</!--x>"}},
        {"processing instruction", L"<?xml version=\"1.0\"?>", {L"[]<?xml| version=\"1.0\"?>"}},
        {"mismatched end", L"<a></b>", {L"[]<a>", L"error: End 'b' Doesn't Match Start 'a'"}},
        {"end at top level", L"</a>", {L"error: Unexpected End"}},
        {"tab in text", L"<a>x\ty</a>", {L"[]<a>", L"[a]x y", L"[a]</a>"}},
        {"control character", L"<a>x\x01</a>", {L"[]<a>", L"error: Illegal Character"}},
        {"entities", L"<a>a &amp; b &x; c</a>", {L"[]<a>", L"[a]a & b & c", L"[a]</a>"}},
        {"entities in attributes", L"<a t=\"&lt;&gt;\"/>", {L"[]<a t=<> t=<>>", L"[a]</a>"}},
        {"end inside a tag", L"<a x=\"1", {L"error: Unexpected End of File"}},
        {"end between items", L"<a></a>", {L"[]<a>", L"[a]</a>"}},
        {"open element at the end", L"<a>", {L"[]<a>"}},
        {"'<' inside a tag", L"<a<", {L"error: Unexpected '<'"}},
        {"'>' in text", L"<a>x>y</a>", {L"[]<a>", L"error: Unexpected '>'"}},
        {"quoted text keeps markup", L"<a>\"<b>\"</a>", {L"[]<a>", L"[a]\"<b>\"", L"[a]</a>"}},
        {"sections nest", L"<a><b/></a>", {L"[]<a>", L"[a]<b>", L"[a/b]</b>", L"[a]</a>"}},
        {"repeated attribute", L"<a x=1 x=2/>", {L"[]<a x=2 x=2 x=2>", L"[a]</a>"}},

        // Mended: a letter whose low byte is white space is a letter; a bare attribute
        // before "/>" closes the element; a "/" inside quotes is data; "=" inside quotes
        // is data; an illegal character reports itself, not the end of the file.
        {"letters above U+00FF",
         L"<a>\x0420\x0409</a>",
         {L"[]<a>", L"[a]\x0420\x0409", L"[a]</a>"}},
        {"bare attribute closes", L"<a nopal/>", {L"[]<a nopal=>", L"[a]</a>"}},
        {"slash inside quotes", L"<a p=\"x/\"></a>", {L"[]<a p=x/>", L"[a]</a>"}},
        {"equals inside quotes", L"<a q=\"k=v\"/>", {L"[]<a q=k=v q=k=v>", L"[a]</a>"}},

        // Bounds on outside input.
        {"name too long", L"<" + longName + L">", {L"error: Name Too Long"}},
        {"attribute name too long", L"<a " + longName + L"=1>", {L"error: Name Too Long"}},
        {"text too long", L"<a>" + longText, {L"[]<a>", L"error: Text Too Long"}},
        {"value too long", L"<a v=\"" + longText + L"\">", {L"error: Text Too Long"}},
        {"comment too long", L"<!-- " + longText, {L"error: Text Too Long"}},
        {"too many attributes", manyAttributes + L">", {L"error: Too Many Attributes"}},
        {"nesting too deep", deep + L"<d>", deepItems},
        {"entity too long",
         L"<a>&" + std::wstring(XmlReader::kMaxEntityLength + 1, L'e') + L";</a>",
         {L"[]<a>", L"error: Entity Too Long"}},
        {"entity at the bound",
         L"<a>&" + std::wstring(XmlReader::kMaxEntityLength, L'e') + L";</a>",
         {L"[]<a>", L"[a]&", L"[a]</a>"}},
        {"ampersands without a semicolon", L"<a>&& &</a>", {L"[]<a>", L"[a]&& &", L"[a]</a>"}},
        {"a long run of ampersands",
         L"<a>" + std::wstring(XmlReader::kMaxTextLength, L'&') + L"</a>",
         {L"[]<a>", L"[a]" + std::wstring(XmlReader::kMaxTextLength, L'&'), L"[a]</a>"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.input, c.keepComments), c.items) << c.what;
}

TEST(XmlReader, SectionAndLinesFollowTheInput)
{
    XmlReader reader;
    // Zero until something is opened; lines then count from 1.
    EXPECT_EQ(reader.GetLineNumber(), 0);
    reader.OpenText(L"<a>\n<b>\n</b>\n</c>");
    XmlReaderItem item;
    ASSERT_TRUE(reader.NextItem(item));
    EXPECT_EQ(reader.GetLineNumber(), 1);
    ASSERT_TRUE(reader.NextItem(item));
    // After a start tag the reader's own section already includes that element, unlike the section
    // stored in the item.
    EXPECT_EQ(reader.GetSection(), L"a/b");
    ASSERT_TRUE(reader.NextItem(item));
    EXPECT_EQ(reader.GetSection(), L"a");
    EXPECT_FALSE(reader.NextItem(item));
    // The mismatched </c> stands on the fourth line, and the number stays there after the failure
    // so that a message can name it.
    EXPECT_EQ(reader.GetLineNumber(), 4);
    EXPECT_EQ(reader.GetErrorText(), L"End 'c' Doesn't Match Start 'a'");
}

TEST(XmlReader, IllegalInputFromTheSource)
{
    // A source that decodes two characters and then meets something it cannot decode.
    for (const std::wstring start : {L"<a", L"<a></a>"})
    {
        size_t next = 0;
        XmlReader reader;
        reader.SetSource(
            [&](wchar_t& c, bool& illegal)
            {
                // The flag is written on every call, and set only once all of start has been
                // handed out. Returning false with the flag set is what separates undecodable
                // input from a plain end.
                illegal = next == start.size();
                if (illegal)
                    return false;
                c = start[next++];
                return true;
            });
        // Only the last line matters, because the second input delivers its two items before the
        // failure.
        EXPECT_EQ(ReadAllElements(reader).back(), L"error: Illegal Character") << start;
    }
}

// ---------------------------------------------------------------------------
// Files

class XmlFile : public ::testing::Test
{
protected:
    std::vector<std::wstring> ReadFile(const std::string& bytes)
    {
        // Written in lower case but opened as "Data\RES.xml", so each use also checks that
        // backslashes work as separators and that letter case does not matter. A repeated call
        // overwrites the file.
        TempFolder::Write("data/res.xml", bytes);
        XmlReader reader;
        // An ASSERT cannot be used here, since it returns without a value from a function that
        // must give one.
        EXPECT_TRUE(reader.OpenFile("Data\\RES.xml"));
        return ReadAllElements(reader);
    }

    static std::string Utf16(const std::wstring& text, bool littleEndian)
    {
        // The byte order mark comes first, so the reader can tell the two orders apart.
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        // Characters beyond 16 bits arrive here as two units, a surrogate pair, and each unit is
        // swapped on its own. In little-endian order U+0420 becomes 20 04.
        for (char16_t unit : Platform::WideToUtf16(text))
        {
            const char high = char(unit >> 8);
            const char low = char(unit & 0xFF);
            bytes += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    }

    // Puts each test in its own working directory, which the relative paths above depend on.
    TempFolder folder;
};

TEST_F(XmlFile, Encodings)
{
    // "<a t="Ё😀">Р</a>": a Cyrillic letter, a character beyond the 16-bit range.
    const std::wstring text = L"<a t=\"\x0401\U0001F600\">\x0420</a>";
    // The low bytes of the two letters are 01, a control character, and 20, a space. A reader that
    // looked at one byte only would reject the first and drop the second.
    const Items expected = {L"[]<a t=\x0401\U0001F600>", L"[a]\x0420", L"[a]</a>"};
    const std::string utf8 = Platform::WideToUtf8(text);
    // Without a byte order mark the input is taken as UTF-8; with the UTF-8 mark the mark itself
    // must not appear as text.
    EXPECT_EQ(ReadFile(utf8), expected);
    EXPECT_EQ(ReadFile("\xEF\xBB\xBF" + utf8), expected);
    EXPECT_EQ(ReadFile(Utf16(text, true)), expected);
    EXPECT_EQ(ReadFile(Utf16(text, false)), expected);
}

TEST_F(XmlFile, UndecodableInputIsIllegal)
{
    // The start tag is still delivered, because decoding fails only when the reader reaches the
    // bad bytes.
    const Items illegal = {L"[]<a>", L"error: Illegal Character"};
    // The UTF-16 rows give an explicit length because their zero bytes would end a plain literal
    // early. The literal before "a" is split, since "a" would otherwise be read as one more digit
    // of the escape.
    const std::string cases[] = {
        "<a>\xC3(</a>",            // missing continuation byte
        "<a>\xC0\xAF</a>",         // overlong "/"
        "<a>\xED\xA0\x80</a>",     // a surrogate written as UTF-8
        "<a>\xF4\x90\x80\x80</a>", // above U+10FFFF
        "<a>\xFF</a>",             // not a lead byte
        "<a>\xE2\x82",             // cut short at the end
        Utf16(L"<a>", true) + "x", // a lone last byte
        Utf16(L"<a>", true) + std::string("\x00\xD8"
                                          "a\x00",
                                          4),             // an unpaired high surrogate
        Utf16(L"<a>", true) + std::string("\x00\xDC", 2), // a low surrogate first
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(ReadFile(bytes), illegal) << testing::PrintToString(bytes);
}

TEST_F(XmlFile, OpenedInsideTheDataFolderOnly)
{
    TempFolder::Write("inside.xml", "<a/>");
    XmlReader reader;
    // Opened but not read, so its items are still waiting when the first bad path is tried.
    EXPECT_TRUE(reader.OpenFile("inside.xml"));
    for (const std::string path : {"missing.xml", "../inside.xml", "/etc/hostname", ""})
    {
        EXPECT_FALSE(reader.OpenFile(path)) << path;
        EXPECT_EQ(reader.GetErrorText(), L"Cannot Open File");
        EXPECT_EQ(reader.GetFileName(), path);
        XmlReaderItem item;
        // A failed open must also drop the earlier input; otherwise the items of inside.xml would
        // come out under the new name.
        EXPECT_FALSE(reader.NextItem(item));
    }
}

} // namespace
} // namespace Vorn
