#pragma once

#include <string>
#include <string_view>

namespace Vorn
{

// Reads the profile file written by ProfileFileWriter (and the files of earlier versions,
// which wrote texts unescaped) line by line from its UTF-16 little-endian bytes. A line feed
// ends a line that is not empty and is dropped otherwise; inside a line "\n", "\\" and "\t"
// stand for a line feed, a backslash and a tab, and a tab reads as four spaces. The end of the
// file reads as an empty line.
class ProfileFileReader
{
public:
    static constexpr const char* kProfileStart = "start_user_info";

    // With foldCrLf a carriage return before a line feed belongs to the line end (a file that a
    // tool converted to CR LF line ends).
    explicit ProfileFileReader(std::string_view bytes, bool foldCrLf = false);

    std::wstring ReadWideLine();
    // A line narrowed to the low byte of each character.
    std::string ReadLine();
    // A line that is a whole decimal number (false, nothing else read, when it is not).
    bool ReadInt(int& value);
    bool ReadFloat(float& value);
    // A line of two numbers separated by one space.
    bool ReadFloatPair(float& x, float& y);
    bool AtEnd() const { return position + 1 >= bytes.size(); }

    // The byte offset at which the last line read begins.
    size_t LastLineStart() const { return lineStart; }
    // Moves past the next line kProfileStart that begins after byte offset from, at either
    // byte alignment (lost bytes of an odd count shift the rest of a file); false, at the end,
    // when there is none.
    bool SkipToProfileAfter(size_t from);

private:
    char16_t UnitAt(size_t offset) const;
    // Whether a line ends at offset; its length in bytes goes to length.
    bool LineEndAt(size_t offset, size_t& length) const;
    bool ProfileStartAt(size_t offset) const;

    std::string_view bytes;
    bool foldCrLf;
    size_t position = 0;
    size_t lineStart = 0;
};

} // namespace Vorn
