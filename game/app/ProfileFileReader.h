#pragma once

#include "game/app/WideLineReader.h"

#include <string>
#include <string_view>

namespace Vorn
{

// Reads the profile file written by ProfileFileWriter (and the files of earlier versions,
// which wrote texts unescaped) line by line. The end of the file reads as an empty line.
class ProfileFileReader
{
public:
    explicit ProfileFileReader(std::string_view bytes);

    std::wstring ReadWideLine() { return lines.ReadLine(); }
    // A line narrowed to the low byte of each character.
    std::string ReadLine();
    int ReadInt();
    float ReadFloat();
    bool AtEnd() const { return lines.AtEnd(); }

private:
    WideLineReader lines;
};

} // namespace Vorn
