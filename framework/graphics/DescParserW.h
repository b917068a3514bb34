#pragma once

#include "framework/graphics/DataElement.h"
#include "framework/graphics/ListDataElement.h"
#include "framework/graphics/SingleDataElementW.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

// Reader of the font descriptor command language: decodes a file, cuts it into
// commands, splits each into a tree of values, keeps named values (defines) and
// hands every command to the subclass.
class DescParserW
{
public:
    // Deepest list nesting a command may hold.
    static constexpr int kMaxListDepth = 64;
    // Most values one list may hold once its defines are expanded.
    static constexpr size_t kMaxExpandedElements = 65536;

    DescParserW() = default;
    virtual ~DescParserW() = default;
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;

    // Stores the message as the last error; returns false.
    virtual bool ReportError(const std::wstring& message);
    // The define of that name (any letter case), or null.
    virtual const DataElement* FindDefine(const std::wstring& name) const;
    // Executes one command, the command word first.
    virtual bool ExecuteCommand(ListDataElement& command) = 0;

    bool LoadDescriptor(const std::string& path);
    bool ExecuteLine(const std::wstring& text);
    bool Tokenize(const std::wstring& text, ListDataElement& list, bool inList, size_t& position);

    bool Dereference(const ListDataElement& source, ListDataElement& destination);
    bool GetString(const DataElement& element, std::wstring& out) const;
    bool GetStringList(const DataElement& element, std::vector<std::wstring>& out);
    bool GetIntList(const DataElement& element, std::vector<int32_t>& out);
    bool GetDoubleList(const DataElement& element, std::vector<double>& out);
    bool DataToList(const DataElement& element, ListDataElement& destination);

    static std::wstring ElementToString(const DataElement& element);
    static std::wstring Unquote(const std::wstring& text);
    static bool LooksLikeLiteral(const std::wstring& text);

    const std::wstring& LastError() const { return lastError; }
    int32_t CommandLine() const { return commandLine; }
    const std::wstring& CommandText() const { return commandText; }

protected:
    enum class DefineResult
    {
        Made,
        BadName,
        BadValue
    };
    // Makes or replaces a define from a name token and a value.
    DefineResult Define(const DataElement& name, const DataElement& value);
    // Makes or replaces a define from an already upper-cased name.
    void StoreDefine(const std::wstring& upperName, std::unique_ptr<DataElement> value);
    // Runs the text of a whole descriptor, already decoded to characters.
    bool ExecuteText(const std::wstring& text);

    std::wstring lastError;
    int32_t commandLine = 0;
    std::wstring commandText;
    std::map<std::wstring, std::unique_ptr<DataElement>> defines;

private:
    bool TokenizeNested(const std::wstring& text, ListDataElement& list, bool inList,
                        size_t& position, int depth);
    bool DereferenceNested(const ListDataElement& source, ListDataElement& destination, int depth,
                           size_t& expanded);
    static int ListDepth(const DataElement& element);
    static size_t ElementCount(const DataElement& element);
    bool ReportUndefined(const std::wstring& name);
};

} // namespace Vorn
