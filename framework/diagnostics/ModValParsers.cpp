/*
 * Turns the text after a site's "(" into a string, an integer or a floating-point value, and
 * splits the numbers off a site text. The value parsers read through At, so running off the end
 * yields a 0 character that matches no digit or terminator and makes them fail. The two number
 * parsers insist on the closing parenthesis, which lets a caller try one after the other.
 */
#include "framework/diagnostics/ModValParsers.h"

#include "framework/diagnostics/LeadingDecimal.h"

namespace Vorn
{

namespace
{

bool IsIdentifierLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The character at i, 0 past the end (as at the end of a C string).
char At(const std::string& text, size_t i)
{
    return i < text.size() ? text[i] : '\0';
}

// The value of a digit in the radix; -1 when it is none.
int DigitValue(char c, uint32_t radix)
{
    if (IsDigit(c))
        return c - '0';
    if (radix == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (radix == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The whole run of letters, digits and underscores is looked up, so a longer identifier never
// matches a shorter name it begins with. out is written only on success.
bool FindNamedConstant(const std::string& text, int32_t& out)
{
    if (!IsIdentifierLetter(At(text, 0)) && At(text, 0) != '_')
        return false;
    size_t end = 0;
    while (IsIdentifierLetter(At(text, end)) || IsDigit(At(text, end)) || At(text, end) == '_')
        ++end;
    const auto& names = ModValNamedConstants();
    const auto found = names.find(text.substr(0, end));
    if (found == names.end())
        return false;
    out = found->second;
    return true;
}

} // namespace

// The map is built on first use and returned by reference, so names added through it are seen by
// later parses.
std::map<std::string, int32_t>& ModValNamedConstants()
{
    static std::map<std::string, int32_t> names;
    return names;
}

// out is untouched when the text doesn't open with a quote, but holds the part decoded so far when
// a later character fails.
bool ParseModValString(const std::string& text, std::string& out)
{
    if (At(text, 0) != '"')
        return false;
    out.clear();
    for (size_t i = 1;; ++i)
    {
        const char c = At(text, i);
        if (c == '\0')
            return false;
        if (c == '"')
            return true;
        if (c != '\\')
        {
            out += c;
            continue;
        }
        switch (At(text, ++i))
        {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return false;
        }
    }
}

bool ParseModValInt(const std::string& text, int32_t& out)
{
    out = 0;
    if (FindNamedConstant(text, out))
        return true;
    const bool negative = At(text, 0) == '-';
    // Unsigned arithmetic wraps where signed overflow would be undefined. It also lets
    // "-2147483648)" through: the magnitude 0x80000000 negates to itself and converts to the
    // smallest int32_t.
    uint32_t value = 0;
    uint32_t radix = 10;
    size_t i = negative ? 1 : 0;
    for (;; ++i)
    {
        const char c = At(text, i);
        const int digit = DigitValue(c, radix);
        if (digit >= 0)
            value = value * radix + uint32_t(digit);
        else if ((c == 'x' || c == 'X') && i == 1 && value == 0)
            radix = 16;
        else
            break;
    }
    // "1.5)" stops at the point and fails here with out still 0, which leaves it to
    // ParseModValDouble.
    if (At(text, i) != ')')
        return false;
    out = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
}

bool ParseModValDouble(const std::string& text, double& out)
{
    out = 0.0;
    const bool negative = At(text, 0) == '-';
    size_t i = negative ? 1 : 0;
    double value = 0.0;
    for (; IsDigit(At(text, i)); ++i)
        value = value * 10 + (At(text, i) - '0');
    if (At(text, i) == '.')
    {
        // factor is the weight of the next decimal place: "1.25)" adds 2 * 0.1 and then 5 * 0.01
        // to 1.
        double factor = 0.1;
        for (++i; IsDigit(At(text, i)); ++i)
        {
            value += (At(text, i) - '0') * factor;
            factor /= 10;
        }
    }
    if (At(text, i) == 'f')
        ++i;
    if (At(text, i) != ')')
        return false;
    out = negative ? -value : value;
    return true;
}

// Scans backwards over digits and at most one comma. For "tuning/board12,340" stop ends on the 'd'
// at index 11, the pair is "12,340", and the text is cut to 12 characters.
bool SplitTrailingPair(std::string& text, int32_t* first, int32_t* second)
{
    if (text.empty())
        return false;
    size_t stop = text.size() - 1;
    bool commaPassed = false;
    for (; stop > 0; --stop)
    {
        const char c = text[stop];
        if (c == ',' && !commaPassed)
            commaPassed = true;
        else if (!IsDigit(c))
            break;
    }
    if (stop == text.size() - 1 || stop == 0)
        return false;
    // "%d,%d" after the stop: digits, a comma, digits.
    const std::string pair = text.substr(stop + 1);
    const size_t comma = pair.find(',');
    // Refuses a pair with a number missing on either side, such as ",340" or "12,". Nothing has
    // been written by then, so text and both outputs are unchanged on failure.
    if (comma == 0 || comma == std::string::npos || comma + 1 == pair.size())
        return false;
    // LeadingDecimal stops at the comma, so the pair needn't be cut in two.
    if (first)
        *first = LeadingDecimal(pair);
    if (second)
        *second = LeadingDecimal(pair, comma + 1);
    text.resize(stop + 1);
    return true;
}

} // namespace Vorn
