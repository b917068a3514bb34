#pragma once

#include "framework/resources/XmlReaderItem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Vorn
{

// The framework's pull tokenizer for simple XML. Each NextItem fills one item and keeps
// the path of open elements; characters come one at a time from a character source, with
// a push-back buffer in front of it. The first error ends the call with false and leaves
// the reader failed with its text; nothing is thrown.
//
// Descriptions are outside input: names, texts, attribute counts, nesting and entities
// are bounded, each with an error text of its own.
class XmlReader
{
public:
    static constexpr size_t kMaxNameLength = 256;
    static constexpr size_t kMaxTextLength = 65536;
    static constexpr size_t kMaxAttributes = 64;
    static constexpr size_t kMaxDepth = 256;
    // Characters between "&" and the ";" after it.
    static constexpr size_t kMaxEntityLength = 32;

    // True with the next character; false at the end, with illegal set when the input
    // held a character the source cannot decode.
    using CharSource = std::function<bool(wchar_t& character, bool& illegal)>;

    // Reads wide text held in memory.
    void OpenText(std::wstring text);
    // Reads a file inside the data folder: UTF-8 with or without a byte-order mark, or
    // UTF-16 with one. False, with the reader failed, when it cannot be opened.
    bool OpenFile(const std::string& path);
    // Reads from any source; fileName is what error reports name.
    void SetSource(CharSource source, const std::string& fileName = {});

    // True with the next item; false at the end of the input or on an error.
    bool NextItem(XmlReaderItem& item);

    // Sets failed and stores the text; always false.
    bool Fail(const std::wstring& text);
    bool HadError() const { return failed; }
    const std::wstring& GetErrorText() const { return errorText; }
    // 1 on the first line of a source, 0 before one is opened.
    int GetLineNumber() const { return lineNumber; }
    std::string GetFileName() const { return fileName; }
    // Off by default: comments are read and dropped.
    void SetKeepComments(bool keep) { keepComments = keep; }
    const std::wstring& GetSection() const { return section; }

private:
    struct ItemState;

    bool TakeCharacter(wchar_t& c, bool& illegal);
    bool ReadComment(XmlReaderItem& item, wchar_t c, bool& finished);
    bool ReadInstruction(XmlReaderItem& item, wchar_t c, bool& finished);
    // The markup and text kinds; false when the character failed the item.
    bool ReadMarkup(XmlReaderItem& item, ItemState& state, wchar_t c, bool& finished);
    bool AddCharacter(XmlReaderItem& item, ItemState& state, wchar_t c);
    bool AddToAttribute(XmlReaderItem& item, ItemState& state, wchar_t c);
    bool AddPendingAttribute(XmlReaderItem& item, ItemState& state);
    bool AddAttribute(XmlReaderItem& item, const std::wstring& name, const std::wstring& value);
    bool FinishStartElement(XmlReaderItem& item, ItemState& state);
    bool MatchEndElement(XmlReaderItem& item);
    bool FinishItem(XmlReaderItem& item, ItemState& state);
    bool Append(std::wstring& text, wchar_t c, size_t limit, const wchar_t* error);
    // DecodeXmlEntities, after checking that no entity is longer than the bound.
    bool Decode(const std::wstring& text, std::wstring& decoded);
    void PushBack(const std::wstring& text);

    std::string fileName;
    std::wstring errorText;
    int lineNumber = 0;
    bool failed = false;
    bool keepComments = false;
    bool hasSource = false;
    CharSource nextCharacter;
    std::vector<wchar_t> pushBack;
    std::wstring section;
};

} // namespace Vorn
