#include "game/story/ProfileFileWriter.h"

#include "framework/core/Strings.h"
#include "platform/system/TextEncoding.h"

namespace Vorn
{

void ProfileFileWriter::Append(std::wstring text)
{
    std::wstring escaped;
    for (const wchar_t c : text)
    {
        if (c == L'\\')
            escaped += L"\\\\";
        else if (c == L'\n')
            escaped += L"\\n";
        else if (c == L'\t')
            escaped += L"\\t";
        else
            escaped += c;
    }
    escaped += L'\n';
    units += Platform::WideToUtf16(escaped);
}

void ProfileFileWriter::WriteLine(const std::string& narrow)
{
    Append(WidenString(narrow));
}

void ProfileFileWriter::WriteLineOr(const std::string& narrow, const char* emptyWord)
{
    WriteLine(TextOr(narrow, emptyWord));
}

std::string ProfileFileWriter::TextOr(const std::string& narrow, const char* emptyWord)
{
    return narrow.empty() ? std::string(emptyWord) : narrow;
}

void ProfileFileWriter::WriteWideLine(const std::wstring& text)
{
    Append(text);
}

void ProfileFileWriter::WriteInt(int value)
{
    WriteLine(FormatString("%i", value));
}

void ProfileFileWriter::WriteFloat(float value)
{
    WriteLine(FormatString("%f", static_cast<double>(value)));
}

void ProfileFileWriter::WriteFloatPair(float x, float y)
{
    WriteLine(FormatString("%f %f", static_cast<double>(x), static_cast<double>(y)));
}

std::string ProfileFileWriter::Bytes() const
{
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (const char16_t unit : units)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace Vorn
