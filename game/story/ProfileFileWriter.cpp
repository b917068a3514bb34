/*
 * Collects a profile file in memory as UTF-16 units, line by line, and turns them into bytes at
 * the end. Numbers are formatted as text first and then take the same path as narrow texts, so a
 * line's content passes through the escaping of AppendCharacter. Units are only ever appended, so
 * the order of the calls is the order of the lines.
 */
#include "game/story/ProfileFileWriter.h"

#include "framework/core/Strings.h"
#include "platform/system/TextEncoding.h"

namespace Vorn
{

void ProfileFileWriter::AppendCharacter(uint32_t c)
{
    static constexpr struct
    {
        uint32_t character;
        char16_t escape;
    } kEscapes[] = {{'\\', u'\\'}, {'\n', u'n'}, {'\t', u't'}};
    for (const auto& escape : kEscapes)
        if (c == escape.character)
        {
            units += u'\\';
            units += escape.escape;
            return;
        }
    // Halves of surrogate pairs lie in this range and pass unchanged.
    if (c < 0x10000)
        units += char16_t(c);
    else
        units += Platform::WideToUtf16(std::wstring(1, static_cast<wchar_t>(c)));
}

void ProfileFileWriter::WriteLine(const std::string& narrow)
{
    // Saved at every change of the story: written unit by unit, without a wide copy.
    for (const char byte : narrow)
        AppendCharacter(static_cast<unsigned char>(byte));
    // Added directly, because AppendCharacter would escape it and the line would not end.
    units += u'\n';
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
    for (const wchar_t c : text)
        AppendCharacter(static_cast<uint32_t>(c));
    units += u'\n';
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
    std::string bytes(units.size() * 2, '\0');
    for (size_t i = 0; i < units.size(); ++i)
    {
        // The low byte goes first whatever the machine's byte order: U+0416 gives 16 04.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return bytes;
}

} // namespace Vorn
