/*
 * Turns a stream of characters into XML items. NextItem takes characters one by one and passes
 * each to the routine for the item's current kind, which may change that kind or finish the item;
 * FinishItem then decodes entities. The section path links the calls: a start element extends it,
 * and an end element must match its last component and removes it. Self-closing elements and the
 * "<" that ends a text go through the push-back buffer, so the next call reads them as ordinary
 * input.
 */
#include "framework/resources/XmlReader.h"

#include "framework/core/Strings.h"
#include "framework/resources/XmlFileSource.h"
#include "framework/resources/XmlTextSource.h"

#include <algorithm>
#include <memory>

namespace Vorn
{

namespace
{

// White space of the C locale. Characters above U+00FF never count, so letters such as
// U+0420 are kept whatever their low byte.
bool IsWhiteSpace(wchar_t c)
{
    // The range runs from tab to carriage return and so takes in newline, vertical tab and form
    // feed.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

} // namespace

// What one NextItem call keeps between characters.
struct XmlReader::ItemState
{
    // Name and value are collected raw; entities are decoded only when the attribute is added.
    std::wstring attributeName;
    std::wstring attributeValue;
    // White space was seen after the value began but not yet acted on. The next character decides
    // whether it becomes a space, separates attributes or is dropped.
    bool pendingSpace = false;
    bool inQuotes = false;
    // Lets an empty quoted value, as in a="", count as complete although no character was
    // collected.
    bool quoteClosed = false;
    bool inAttributes = false;
    bool afterEquals = false;
    // The last character of the attribute is a "/" written outside quotes.
    bool endsWithSlash = false;
};

void XmlReader::OpenText(std::wstring text)
{
    // A std::function needs a copyable callable, so the source is shared; the lambda's copy keeps
    // it alive while it is being read.
    auto source = std::make_shared<XmlTextSource>(std::move(text));
    SetSource([source](wchar_t& c, bool& illegal) { return source->Next(c, illegal); });
}

bool XmlReader::OpenFile(const std::string& path)
{
    std::shared_ptr<XmlFileSource> source = XmlFileSource::Open(path);
    if (!source)
    {
        // Must come before Fail, since SetSource clears the error. It also drops the earlier
        // source and records the name for error reports.
        SetSource(nullptr, path);
        return Fail(L"Cannot Open File");
    }
    SetSource([source](wchar_t& c, bool& illegal) { return source->Next(c, illegal); }, path);
    return true;
}

void XmlReader::SetSource(CharSource source, const std::string& name)
{
    nextCharacter = std::move(source);
    // Calling an empty std::function would throw, so TakeCharacter tests this flag and treats a
    // reader without a source as being at its end.
    hasSource = static_cast<bool>(nextCharacter);
    fileName = name;
    lineNumber = 1;
    failed = false;
    errorText.clear();
    pushBack.clear();
    section.clear();
}

bool XmlReader::Fail(const std::wstring& text)
{
    failed = true;
    errorText = text;
    return false;
}

// False means either the end of input or an error; HadError tells them apart. The outer loop
// repeats only to skip a comment that is not kept.
bool XmlReader::NextItem(XmlReaderItem& item)
{
    for (;;)
    {
        item = XmlReaderItem{};
        // Taken before the item changes the path: a start element carries its parent's path, an
        // end element a path that still includes itself.
        item.section = section;
        ItemState state;
        bool finished = false;
        while (!finished)
        {
            wchar_t c = 0;
            bool illegal = false;
            if (!TakeCharacter(c, illegal))
            {
                if (illegal)
                    return Fail(L"Illegal Character");
                // Input may end only between items. White space after the last tag leaves the kind
                // at None and passes, while a text run needs a following "<" to finish.
                if (item.kind != XmlReaderItem::None)
                    return Fail(L"Unexpected End of File");
                return false;
            }
            if (c == L'\n')
                ++lineNumber;

            bool ok = true;
            if (item.kind == XmlReaderItem::Comment)
                ok = ReadComment(item, c, finished);
            else if (item.kind == XmlReaderItem::Instruction)
                ok = ReadInstruction(item, c, finished);
            else
                ok = ReadMarkup(item, state, c, finished);
            if (!ok)
                return false;
        }
        if (!FinishItem(item, state))
            return false;
        if (item.kind != XmlReaderItem::Comment || keepComments)
            return true;
    }
}

bool XmlReader::TakeCharacter(wchar_t& c, bool& illegal)
{
    // Pushed-back characters come before the source, taken from the end of the vector.
    if (!pushBack.empty())
    {
        c = pushBack.back();
        pushBack.pop_back();
        return true;
    }
    return hasSource && nextCharacter(c, illegal);
}

bool XmlReader::ReadComment(XmlReaderItem& item, wchar_t c, bool& finished)
{
    std::wstring& text = item.instructionText;
    if (!Append(text, c, kMaxTextLength, L"Text Too Long"))
        return false;
    // Three characters are needed before looking back for "--". The closing "-->" is then cut off,
    // so "a -->" leaves "a ".
    if (c == L'>' && text.size() > 2 && text.compare(text.size() - 3, 2, L"--") == 0)
    {
        text.erase(text.size() - 3);
        finished = true;
    }
    return true;
}

bool XmlReader::ReadInstruction(XmlReaderItem& item, wchar_t c, bool& finished)
{
    // The first word is the value, the rest from the first white space the text.
    const bool toText = !item.instructionText.empty() || IsWhiteSpace(c);
    std::wstring& text = toText ? item.instructionText : item.value;
    if (!Append(text, c, toText ? kMaxTextLength : kMaxNameLength,
                toText ? L"Text Too Long" : L"Name Too Long"))
        return false;
    // The "?" must be in the same string as the ">". For <?xml version="1.0"?> the value is "xml"
    // and the text keeps its leading space.
    if (c == L'>' && text.size() > 1 && text[text.size() - 2] == L'?')
    {
        text.erase(text.size() - 2);
        finished = true;
    }
    return true;
}

bool XmlReader::ReadMarkup(XmlReaderItem& item, ItemState& state, wchar_t c, bool& finished)
{
    const int kind = item.kind;
    const bool inTag = kind == XmlReaderItem::StartElement || kind == XmlReaderItem::EndElement;
    // Quotes are handled before the markup characters, so "<", ">" and white space between them
    // are taken literally. Tags drop the quote marks themselves; text keeps them.
    if (c == L'"')
    {
        state.inQuotes = !state.inQuotes;
        if (!state.inQuotes)
            state.quoteClosed = true;
        return inTag || AddCharacter(item, state, c);
    }
    if (state.inQuotes)
        return AddCharacter(item, state, c);

    if (c == L'<')
    {
        if (kind == XmlReaderItem::Text)
        {
            // This "<" belongs to the next item, so it is returned for the next NextItem call to
            // read.
            PushBack(L"<");
            finished = true;
            return true;
        }
        if (kind != XmlReaderItem::None)
            return Fail(L"Unexpected '<'");
        // Provisional: a following "/" or "?" turns the item into an end element or an
        // instruction, and the name "!--" followed by white space into a comment.
        item.kind = XmlReaderItem::StartElement;
        return true;
    }
    if (c == L'>')
    {
        finished = true;
        if (kind == XmlReaderItem::StartElement)
            return FinishStartElement(item, state);
        if (kind == XmlReaderItem::EndElement)
            return MatchEndElement(item);
        return Fail(L"Unexpected '>'");
    }
    if (kind == XmlReaderItem::StartElement && item.value.empty() && (c == L'/' || c == L'?'))
    {
        item.kind = c == L'/' ? XmlReaderItem::EndElement : XmlReaderItem::Instruction;
        return true;
    }
    if (IsWhiteSpace(c))
    {
        // Leading white space is dropped because the value is still empty. Trailing white space is
        // dropped because a pending space is written only when another character follows.
        if (!item.value.empty())
            state.pendingSpace = true;
        if (kind == XmlReaderItem::StartElement && item.value == L"!--")
            item.kind = XmlReaderItem::Comment;
        return true;
    }
    if (c <= L' ')
        return Fail(L"Illegal Character");
    return AddCharacter(item, state, c);
}

bool XmlReader::AddCharacter(XmlReaderItem& item, ItemState& state, wchar_t c)
{
    if (item.kind == XmlReaderItem::None)
        item.kind = XmlReaderItem::Text;
    if (item.kind == XmlReaderItem::StartElement)
    {
        // The first character after the space that ends the name starts the attributes, and the
        // item stays in them from then on.
        if (state.inAttributes || state.pendingSpace)
        {
            state.inAttributes = true;
            return AddToAttribute(item, state, c);
        }
        return Append(item.value, c, kMaxNameLength, L"Name Too Long");
    }

    // End element names and text: runs of white space become one space.
    const bool name = item.kind == XmlReaderItem::EndElement;
    const size_t limit = name ? kMaxNameLength : kMaxTextLength;
    const wchar_t* error = name ? L"Name Too Long" : L"Text Too Long";
    // "a", a newline, two spaces and "b" give "a b".
    if (state.pendingSpace && !Append(item.value, L' ', limit, error))
        return false;
    state.pendingSpace = false;
    return Append(item.value, c, limit, error);
}

bool XmlReader::AddToAttribute(XmlReaderItem& item, ItemState& state, wchar_t c)
{
    // White space ends an attribute only if it is complete. In a = "1" the space before "=" is
    // skipped by the test on c, and the one after it finds the value still empty with no quote
    // closed.
    if (state.pendingSpace && c != L'=')
    {
        const bool ended = state.afterEquals ? !state.attributeValue.empty() || state.quoteClosed
                                             : !state.attributeName.empty();
        if (ended && !AddPendingAttribute(item, state))
            return false;
    }
    state.pendingSpace = false;
    // An "=" inside quotes or inside a value is part of the value.
    if (c == L'=' && !state.inQuotes && !state.afterEquals)
    {
        state.afterEquals = true;
        state.quoteClosed = false;
        state.endsWithSlash = false;
        return true;
    }
    // Only an unquoted slash can close the element, so b="/" keeps its value.
    state.endsWithSlash = c == L'/' && !state.inQuotes;
    if (state.afterEquals)
        return Append(state.attributeValue, c, kMaxTextLength, L"Text Too Long");
    return Append(state.attributeName, c, kMaxNameLength, L"Name Too Long");
}

bool XmlReader::AddPendingAttribute(XmlReaderItem& item, ItemState& state)
{
    std::wstring name;
    std::wstring value;
    if (!Decode(state.attributeName, name) || !Decode(state.attributeValue, value))
        return false;
    // Cleared so that the next attribute starts from nothing; callers that still need the raw
    // strings copy them first.
    state.attributeName.clear();
    state.attributeValue.clear();
    state.afterEquals = false;
    state.quoteClosed = false;
    state.endsWithSlash = false;
    return AddAttribute(item, name, value);
}

bool XmlReader::AddAttribute(XmlReaderItem& item, const std::wstring& name,
                             const std::wstring& value)
{
    // Counts additions rather than distinct names, so repeated names also use up the bound.
    if (item.attributeOrder.size() >= kMaxAttributes)
        return Fail(L"Too Many Attributes");
    item.AddAttribute(name, value);
    return true;
}

bool XmlReader::FinishStartElement(XmlReaderItem& item, ItemState& state)
{
    // The element closes itself through a lone "/" attribute, a "/" outside quotes ending
    // the attribute pending at the ">", or, without one, a name ending in "/".
    bool closes = false;
    // Copies, because AddPendingAttribute clears the state these come from.
    const std::wstring name = state.attributeName;
    const std::wstring value = state.attributeValue;
    const bool slashEnds = state.endsWithSlash;
    if (name == L"/")
    {
        closes = true;
    }
    else if (!name.empty() && !state.afterEquals && slashEnds)
    {
        closes = true;
        state.attributeName.pop_back();
        if (!AddPendingAttribute(item, state))
            return false;
    }
    else if (!name.empty())
    {
        if (!AddPendingAttribute(item, state))
            return false;
        // For <a b="1"/> the raw value is "1/". It is added first, then replaced by "1", so b
        // appears twice in attributeOrder.
        if (slashEnds)
        {
            // Added once with the "/" and once more without it.
            closes = true;
            state.attributeName = name;
            state.attributeValue = value.substr(0, value.size() - 1);
            if (!AddPendingAttribute(item, state))
                return false;
        }
    }
    else if (!item.value.empty() && item.value.back() == L'/')
    {
        closes = true;
        item.value.pop_back();
    }
    // A lone "/" is still held here; left in place, FinishItem would add it as an attribute.
    state.attributeName.clear();
    state.attributeValue.clear();

    // Makes <a/> read as a start element followed by an end element, so callers need no special
    // case and MatchEndElement restores the path.
    if (closes)
        PushBack(L"</" + item.value + L">");
    std::wstring opened = section.empty() ? item.value : section + L"/" + item.value;
    // With slash-free names, 256 open elements give 255 slashes and pass; the next one fails.
    if (size_t(std::count(opened.begin(), opened.end(), L'/')) >= kMaxDepth)
        return Fail(L"Nesting Too Deep");
    section = std::move(opened);
    return true;
}

// Compares raw names, since FinishItem decodes the value only afterwards and the path holds
// undecoded names too. In "a/b" the last component is "b", and closing it leaves "a".
bool XmlReader::MatchEndElement(XmlReaderItem& item)
{
    if (section.empty())
        return Fail(L"Unexpected End");
    const size_t slash = section.rfind(L'/');
    const size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    const std::wstring component = section.substr(start);
    if (item.value != component)
        return Fail(L"End '" + item.value + L"' Doesn't Match Start '" + component + L"'");
    section.erase(slash == std::wstring::npos ? 0 : slash);
    return true;
}

bool XmlReader::FinishItem(XmlReaderItem& item, ItemState& state)
{
    if (!state.attributeName.empty() && !AddPendingAttribute(item, state))
        return false;
    std::wstring value;
    // Decoding comes after the markup has been recognised, so "&lt;" in a text cannot open a tag.
    // The instruction text stays undecoded.
    if (!Decode(item.value, value))
        return false;
    item.value = std::move(value);
    return true;
}

bool XmlReader::Append(std::wstring& text, wchar_t c, size_t limit, const wchar_t* error)
{
    if (text.size() >= limit)
        return Fail(error);
    text += c;
    return true;
}

bool XmlReader::Decode(const std::wstring& text, std::wstring& decoded)
{
    size_t semicolon = text.find(L';');
    for (size_t amp = text.find(L'&'); amp != std::wstring::npos; amp = text.find(L'&', amp + 1))
    {
        // The search moves on only when the semicolon lies behind the "&", so one semicolon may
        // serve several. For "&amp;" the length is 4 - 0 - 1 = 3.
        if (semicolon != std::wstring::npos && semicolon < amp)
            semicolon = text.find(L';', amp);
        // With no semicolon ahead, no later "&" can have one either.
        if (semicolon == std::wstring::npos)
            break;
        if (semicolon - amp - 1 > kMaxEntityLength)
            return Fail(L"Entity Too Long");
    }
    decoded = DecodeXmlEntities(text);
    return true;
}

void XmlReader::PushBack(const std::wstring& text)
{
    // Stored in reverse because TakeCharacter pops from the back; text pushed last is read first.
    pushBack.insert(pushBack.end(), text.rbegin(), text.rend());
}

} // namespace Vorn
