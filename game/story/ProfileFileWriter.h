#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// Builds the text of the profile file: UTF-16 little-endian units without a signature, one
// value per line ended by a line feed. Narrow texts widen byte by byte. A backslash, a line
// feed and a tab are written "\\", "\n" and "\t", so the reader gives back every text
// exactly.
class ProfileFileWriter
{
public:
    void WriteLine(const std::string& narrow);
    // An empty text is written as emptyWord (no line of the file is empty).
    void WriteLineOr(const std::string& narrow, const char* emptyWord);
    void WriteWideLine(const std::wstring& text);
    void WriteInt(int value);
    void WriteFloat(float value);
    void WriteFloatPair(float x, float y);

    // The file's bytes.
    std::string Bytes() const;

    // A narrow text as its line holds it: an empty one as emptyWord.
    static std::string TextOr(const std::string& narrow, const char* emptyWord);

private:
    // One character of a line, escaped; beyond 16 bits as UTF-16 does.
    void AppendCharacter(uint32_t c);

    std::u16string units;
};

} // namespace Vorn
