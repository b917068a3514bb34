#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vorn
{

// Reads the profile file written by ProfileFileWriter (and the files of earlier versions,
// which wrote texts unescaped) line by line from its UTF-16 little-endian bytes. A line feed
// ends a line that is not empty and is dropped otherwise; inside a line "\n", "\\" and "\t"
// stand for a line feed, a backslash and a tab, and a tab reads as four spaces. The end of the
// file reads as an empty line. Each line is also judged: text, or not (a NUL, as zeroed bytes
// of a damaged disk give; the game's texts never hold one), or longer than any text of the
// file. Every other unit is text and kept as read, control characters and halves of
// surrogate pairs too: the writer writes them back unchanged.
class ProfileFileReader
{
public:
    static constexpr const char* kProfileStart = "start_user_info";
    static constexpr const char* kActiveUser = "active_user";
    // The longest text a line may hold, in UTF-16 units (the longest the game writes is a
    // path of a few hundred).
    static constexpr size_t kMaxTextUnits = 65536;
    // A line with this many NULs in a row is no text: a damaged disk zeroes whole blocks, a
    // hand edit leaves a NUL or two.
    static constexpr size_t kZeroedRun = 16;

    enum class LineState
    {
        Text,
        NotText,
        TooLong, // only the first kMaxTextUnits units were kept
    };

    // With foldCrLf a carriage return before a line feed belongs to the line end (a file that a
    // tool converted to CR LF line ends).
    explicit ProfileFileReader(std::string_view bytes, bool foldCrLf = false);

    std::wstring ReadWideLine();
    LineState LastLineState() const { return lineState; }
    // What is wrong with the last line read ("it is not text"), empty when nothing is.
    std::string LastLineProblem() const;
    bool AtEnd() const { return EndAt(position); }
    // Whether one byte is left after the last whole character.
    bool HalfCharacterLeft() const { return position + 1 == bytes.size(); }

    // Numbers as the standard library's wide conversions read a line: leading blanks skipped,
    // the number at the start taken, 0 when there is none (an integer out of range is clamped).
    static int ToInt(const std::wstring& line);
    static float ToFloat(const std::wstring& line);
    // x and y: the first two words of the line, 0 for a word that is missing.
    static void ToFloatPair(const std::wstring& line, float& x, float& y);

    // The byte offset at which the last line read begins, and the one of the next line.
    size_t LastLineStart() const { return lineStart; }
    size_t Position() const { return position; }
    // Whether no whole character is left at byte offset.
    bool EndAt(size_t offset) const { return offset + 1 >= bytes.size(); }
    // A line as a narrow text: each character up to U+00FF is its byte, as the writer widened
    // it; any other one (which no narrow text widens to) is its Windows-1251 byte, or "?" when
    // it has none, and replaced is set.
    static std::string Narrow(const std::wstring& line, bool* replaced = nullptr);
    // Whether a text holds characters that cannot be shown: control characters (a tab and a
    // line feed aside), halves of surrogate pairs, U+FFFE and U+FFFF.
    static bool CannotBeShown(const std::wstring& text);
    // What the reader does with such a text.
    static constexpr const char* kUnshownKept =
        "characters that cannot be shown (control characters, halves of surrogate pairs) are "
        "kept as they are";
    // The number of the line that begins at byte offset (1 for the first), counting the line
    // feeds before it at either byte alignment.
    size_t LineNumberAt(size_t offset) const;
    // Moves to the next line that begins after byte offset from and is kActiveUser or
    // kProfileStart, at either byte alignment (lost bytes of an odd count shift the rest of a
    // file), so that it is the next line read; false, at the end, when there is none.
    bool SkipToKeywordAfter(size_t from);

private:
    char16_t UnitAt(size_t offset) const;
    // Whether a line ends at offset; its length in bytes goes to length.
    bool LineEndAt(size_t offset, size_t& length) const;
    bool LineAt(size_t offset, std::string_view word) const;
    void Append(std::u16string& line, std::u16string_view units);

    std::string_view bytes;
    bool foldCrLf;
    size_t position = 0;
    size_t lineStart = 0;
    LineState lineState = LineState::Text;
};

} // namespace Vorn
