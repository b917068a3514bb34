#include "platform/window/MessageBoxText.h"

#include <vector>

namespace Vorn::Platform
{

namespace
{

bool StartsCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The characters (not bytes) of UTF-8 text.
size_t Characters(const std::string& text)
{
    size_t count = 0;
    for (const char byte : text)
        count += StartsCharacter(byte) ? 1 : 0;
    return count;
}

// The byte where the first columns characters of text end.
size_t ByteAfter(const std::string& text, size_t columns)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (StartsCharacter(text[i]) && count++ == columns)
            return i;
    return text.size();
}

// Splits a word longer than columns into pieces that fit, each ending after a "/" when one fits.
std::vector<std::string> Pieces(std::string word, size_t columns)
{
    std::vector<std::string> pieces;
    while (Characters(word) > columns)
    {
        size_t cut = ByteAfter(word, columns);
        if (const size_t slash = word.rfind('/', cut - 1); slash != std::string::npos && slash > 0)
            cut = slash + 1;
        pieces.push_back(word.substr(0, cut));
        word.erase(0, cut);
    }
    pieces.push_back(word);
    return pieces;
}

void WrapLine(const std::string& line, size_t columns, std::string& out)
{
    std::string current;
    size_t start = 0;
    while (start <= line.size())
    {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        bool first = true; // the rest of a broken word starts a line of its own
        for (const std::string& piece : Pieces(line.substr(start, end - start), columns))
        {
            if (!first ||
                (!current.empty() && Characters(current) + 1 + Characters(piece) > columns))
            {
                out += current + "\n";
                current.clear();
            }
            current += (current.empty() ? "" : " ") + piece;
            first = false;
        }
        start = end + 1;
    }
    out += current;
}

} // namespace

std::string MessageBoxText::Wrap(const std::string& textUtf8, size_t columns)
{
    std::string out;
    size_t start = 0;
    for (;;)
    {
        const size_t end = textUtf8.find('\n', start);
        WrapLine(textUtf8.substr(start, end == std::string::npos ? end : end - start), columns,
                 out);
        if (end == std::string::npos)
            return out;
        out += "\n";
        start = end + 1;
    }
}

} // namespace Vorn::Platform
