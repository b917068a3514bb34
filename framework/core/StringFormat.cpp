/*
 * Formats printf-style text for narrow and wide formats with the same template code. A directive
 * is parsed into a Directive, which decides what is pulled from the argument list; numbers are
 * rendered by the C library from a rebuilt directive, while text, characters and pointers are
 * padded here. The sizing and the writing pass both run through FormatInto, so they produce the
 * same length as long as the arguments do not change in between. FormatArguments uses the same
 * parser to list the argument kinds a format consumes, so both must treat a directive alike.
 */
#include "framework/core/Strings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwchar>

// The printf engine behind FormatString and FormatStringW. One pass over the format either
// counts the output (no buffer) or writes it into a buffer of the counted size.

namespace Vorn
{

namespace
{

// Cap for width and precision. ReadNumber applies it after each digit, so value * 10 + 9 stays at
// 10,000,009 at most and cannot overflow an int.
constexpr int kMaxField = 1'000'000;

enum class Length
{
    None,
    Char,     // hh
    Short,    // h
    Long,     // l, w
    LongLong, // ll, I64
    Max,      // j
    Size,     // z, I
    Diff,     // t
    Int32,    // I32
    LongDouble,
};

// One parsed directive. Parsing never touches the arguments: a '*' only sets widthArgument or
// precisionArgument, and FormatInto fetches the number later.
struct Directive
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    bool widthArgument = false;
    // -1 means no precision was given; a '.' without digits gives 0, which is a different request.
    int precision = -1;
    bool precisionArgument = false;
    Length length = Length::None;
    char conversion = 0;
};

// What a conversion takes from the arguments.
enum class Kind
{
    // ArgumentsOf indexes its letter table by these values, so the order here and there must
    // agree.
    None, // %%
    Integer,
    Floating,
    String,
    Character,
    Pointer,
    Count, // %n
};

template <class Char> bool IsDigit(Char ch)
{
    return ch >= '0' && ch <= '9';
}

template <class Char> int ReadNumber(const Char* format, size_t& i)
{
    int value = 0;
    while (IsDigit(format[i]))
    {
        value = std::min(kMaxField, value * 10 + int(format[i] - '0'));
        ++i;
    }
    return value;
}

// The format's terminator differs from every character of text, so the comparison stops there and
// never reads past the end.
template <class Char> bool Matches(const Char* format, size_t i, const char* text)
{
    for (; *text; ++text, ++i)
    {
        if (format[i] != Char(*text))
            return false;
    }
    return true;
}

template <class Char> Length ReadLength(const Char* format, size_t& i)
{
    struct Modifier
    {
        const char* text;
        Length length;
    };
    // The first match wins, so a longer modifier must come before its own prefix: with "h" ahead
    // of "hh", "%hhd" would be read as h followed by an unknown conversion.
    static constexpr Modifier kModifiers[] = {
        {"hh", Length::Char},      {"h", Length::Short},   {"ll", Length::LongLong},
        {"l", Length::Long},       {"w", Length::Long},    {"j", Length::Max},
        {"z", Length::Size},       {"t", Length::Diff},    {"L", Length::LongDouble},
        {"I64", Length::LongLong}, {"I32", Length::Int32}, {"I", Length::Size},
    };
    for (const auto& modifier : kModifiers)
    {
        if (Matches(format, i, modifier.text))
        {
            i += std::char_traits<char>::length(modifier.text);
            return modifier.length;
        }
    }
    return Length::None;
}

// Parses the conversion that starts at the "%" at i; end is set past it (or to the end
// of the format). False for an unknown or unfinished conversion.
template <class Char>
bool ParseDirective(const Char* format, size_t i, Directive& directive, size_t& end)
{
    ++i;
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%08d" sets zero and
    // leaves 8 as the width.
    for (;; ++i)
    {
        const Char ch = format[i];
        if (ch == '-')
            directive.left = true;
        else if (ch == '+')
            directive.plus = true;
        else if (ch == ' ')
            directive.space = true;
        else if (ch == '#')
            directive.alternate = true;
        else if (ch == '0')
            directive.zero = true;
        else
            break;
    }
    if (format[i] == '*')
    {
        directive.widthArgument = true;
        ++i;
    }
    else
    {
        directive.width = ReadNumber(format, i);
    }
    if (format[i] == '.')
    {
        ++i;
        if (format[i] == '*')
        {
            directive.precisionArgument = true;
            ++i;
        }
        else
        {
            directive.precision = ReadNumber(format, i);
        }
    }
    directive.length = ReadLength(format, i);
    const Char conversion = format[i];
    // A format that ends inside a directive, such as "50%", leaves end on the terminator so that
    // the callers' loops stop there.
    end = conversion ? i + 1 : i;
    // The range is tested before the cast to char; otherwise a wide character such as U+0164 would
    // be cut to 0x64 and pass as 'd'.
    if (conversion <= 0 || conversion > 127 ||
        !std::char_traits<char>::find("diouxXcCsSeEfFgGaApn%", 21, char(conversion)))
        return false;
    directive.conversion = char(conversion);
    return true;
}

Kind KindOf(const Directive& directive)
{
    switch (directive.conversion)
    {
    case '%':
        return Kind::None;
    case 'p':
        return Kind::Pointer;
    case 'n':
        return Kind::Count;
    case 's':
    case 'S':
        return Kind::String;
    case 'c':
    case 'C':
        return Kind::Character;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return Kind::Floating;
    default:
        return Kind::Integer;
    }
}

// Whether a string or character argument is wide, for a format of the given width.
bool ArgumentIsWide(const Directive& directive, bool wideFormat)
{
    // An explicit h or l decides first. Without one, the lower-case letter takes the format's own
    // width and the upper-case one the opposite: %S is wide in a narrow format and narrow in a
    // wide one.
    if (directive.length == Length::Short)
        return false;
    if (directive.length == Length::Long)
        return true;
    const bool upper = directive.conversion == 'S' || directive.conversion == 'C';
    return upper != wideFormat;
}

// Counts each character put into it but stores only those that fit, so a null buffer with capacity
// 0 just measures. It writes no terminator.
template <class Char> class Output
{
public:
    Output(Char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void Put(Char ch)
    {
        if (length_ < capacity_)
            buffer_[length_] = ch;
        ++length_;
    }
    void Fill(Char ch, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Put(ch);
    }
    // Narrow text into this output: bytes widen to characters of the same value.
    void PutNarrow(const char* text, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Put(Char(static_cast<unsigned char>(text[i])));
    }
    // Wide text into this output: a narrow output gets '?' for characters above U+00FF.
    void PutWide(const wchar_t* text, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const wchar_t ch = text[i];
            Put(sizeof(Char) == 1 && (ch < 0 || ch > 0xFF) ? Char('?') : Char(ch));
        }
    }
    size_t Length() const { return length_; }

private:
    Char* buffer_;
    size_t capacity_;
    size_t length_ = 0;
};

// Formats one value with the C library into narrow text (used for numbers only).
template <class T> std::string CFormat(const std::string& directive, T value)
{
    char small[128];
    const int length = std::snprintf(small, sizeof(small), directive.c_str(), value);
    if (length < 0)
        return {};
    if (size_t(length) < sizeof(small))
        return std::string(small, size_t(length));
    std::string large(size_t(length) + 1, '\0');
    std::snprintf(large.data(), large.size(), directive.c_str(), value);
    large.resize(size_t(length));
    return large;
}

// Rebuilds the directive for the C library with the length modifier of the type actually passed.
// Any '*' has been replaced by its number by now, so the value is the single argument: width 8 and
// precision 2 with 'f' give "%8.2f".
std::string CDirective(const Directive& directive, const char* length, char conversion)
{
    std::string text = "%";
    if (directive.left)
        text += '-';
    if (directive.plus)
        text += '+';
    if (directive.space)
        text += ' ';
    if (directive.alternate)
        text += '#';
    if (directive.zero)
        text += '0';
    // Zero is left out because a 0 at this place would be read as a flag.
    if (directive.width > 0)
        text += std::to_string(directive.width);
    if (directive.precision >= 0)
        text += '.' + std::to_string(directive.precision);
    return text + length + conversion;
}

// Fetches the value with the type its length modifier names, then widens it to long long so that a
// single "ll" directive prints all sizes. The list is taken by reference so that the caller
// continues behind the fetched argument.
std::string FormatInteger(const Directive& directive, va_list& list)
{
    const bool isSigned = directive.conversion == 'd' || directive.conversion == 'i';
    if (isSigned)
    {
        long long value = 0;
        switch (directive.length)
        {
        case Length::Char:
            // Small types arrive promoted to int and are cut back here: 300 under %hhd becomes 44.
            value = static_cast<signed char>(va_arg(list, int));
            break;
        case Length::Short:
            value = static_cast<short>(va_arg(list, int));
            break;
        case Length::Long:
            value = va_arg(list, long);
            break;
        case Length::LongLong:
        case Length::LongDouble:
            value = va_arg(list, long long);
            break;
        case Length::Max:
            value = va_arg(list, intmax_t);
            break;
        case Length::Size:
        case Length::Diff:
            value = va_arg(list, ptrdiff_t);
            break;
        default:
            value = va_arg(list, int);
            break;
        }
        return CFormat(CDirective(directive, "ll", 'd'), value);
    }
    unsigned long long value = 0;
    switch (directive.length)
    {
    case Length::Char:
        value = static_cast<unsigned char>(va_arg(list, unsigned int));
        break;
    case Length::Short:
        value = static_cast<unsigned short>(va_arg(list, unsigned int));
        break;
    case Length::Long:
        value = va_arg(list, unsigned long);
        break;
    case Length::LongLong:
    case Length::LongDouble:
        value = va_arg(list, unsigned long long);
        break;
    case Length::Max:
        value = va_arg(list, uintmax_t);
        break;
    case Length::Size:
    case Length::Diff:
        value = va_arg(list, size_t);
        break;
    default:
        // Fetched as unsigned so that widening adds zeros: -1 under %x prints eight f digits, not
        // sixteen.
        value = va_arg(list, unsigned int);
        break;
    }
    return CFormat(CDirective(directive, "ll", directive.conversion), value);
}

std::string FormatFloating(const Directive& directive, va_list& list)
{
    if (directive.length == Length::LongDouble)
        return CFormat(CDirective(directive, "L", directive.conversion), va_arg(list, long double));
    return CFormat(CDirective(directive, "", directive.conversion), va_arg(list, double));
}

// Upper-case hex with leading zeros to two digits per byte and no prefix; an 8-byte pointer gives
// 16 digits. Precision plays no part, and the caller applies the width.
std::string FormatPointer(const Directive& directive, va_list& list)
{
    const auto value = reinterpret_cast<uintptr_t>(va_arg(list, void*));
    char digits[2 * sizeof(uintptr_t) + 1];
    std::snprintf(digits, sizeof(digits), "%0*llX", int(2 * sizeof(uintptr_t)),
                  static_cast<unsigned long long>(value));
    return digits;
}

// Pads text, characters and pointers with spaces, also under the 0 flag. put must write exactly
// length characters, or the field comes out at the wrong width.
template <class Char>
void Padded(Output<Char>& out, const Directive& directive, size_t length, auto put)
{
    const size_t width = size_t(directive.width);
    if (!directive.left && width > length)
        out.Fill(Char(' '), width - length);
    put();
    if (directive.left && width > length)
        out.Fill(Char(' '), width - length);
}

// Length of a string argument, reading no further than the precision allows.
template <class T> size_t BoundedLength(const T* text, int precision)
{
    size_t length = 0;
    while ((precision < 0 || length < size_t(precision)) && text[length])
        ++length;
    return length;
}

template <class Char>
void FormatText(Output<Char>& out, const Directive& directive, bool wideFormat, va_list& list)
{
    const bool wide = ArgumentIsWide(directive, wideFormat);
    if (directive.conversion == 'c' || directive.conversion == 'C')
    {
        if (wide)
        {
            const auto ch = static_cast<wchar_t>(va_arg(list, wint_t));
            Padded(out, directive, 1, [&] { out.PutWide(&ch, 1); });
        }
        else
        {
            const auto ch = static_cast<char>(va_arg(list, int));
            Padded(out, directive, 1, [&] { out.PutNarrow(&ch, 1); });
        }
        return;
    }
    if (wide)
    {
        const wchar_t* text = va_arg(list, const wchar_t*);
        // The replacement follows the same precision: "%.3s" with null prints "(nu".
        if (!text)
            text = L"(null)";
        const size_t length = BoundedLength(text, directive.precision);
        Padded(out, directive, length, [&] { out.PutWide(text, length); });
    }
    else
    {
        const char* text = va_arg(list, const char*);
        if (!text)
            text = "(null)";
        const size_t length = BoundedLength(text, directive.precision);
        Padded(out, directive, length, [&] { out.PutNarrow(text, length); });
    }
}

template <class Char>
size_t FormatInto(Char* buffer, size_t capacity, const Char* format, va_list args)
{
    Output<Char> out(buffer, capacity);
    va_list list;
    // Works on a copy: it leaves the caller's list alone, and a va_list parameter may have decayed
    // to a pointer, which could not bind to the helpers' va_list&.
    va_copy(list, args);
    const bool wideFormat = sizeof(Char) != 1;

    for (size_t i = 0; format[i];)
    {
        if (format[i] != '%')
        {
            out.Put(format[i++]);
            continue;
        }
        Directive directive;
        size_t end = 0;
        const bool known = ParseDirective(format, i, directive, end);
        if (!known)
        {
            // An unknown or unfinished directive is copied as it stands and takes no argument.
            for (; i < end; ++i)
                out.Put(format[i]);
            continue;
        }
        i = end;
        // Arguments come in the order width, precision, value, so the stars must be fetched before
        // the value.
        if (directive.widthArgument)
        {
            const int width = va_arg(list, int);
            // A negative width means left alignment by its magnitude, so -5 pads to 5 on the
            // right. It is clamped before the sign changes because the lowest int has no positive
            // counterpart.
            directive.left = directive.left || width < 0;
            directive.width = width < 0 ? std::min(kMaxField, -std::max(width, -kMaxField))
                                        : std::min(width, kMaxField);
        }
        if (directive.precisionArgument)
        {
            const int precision = va_arg(list, int);
            directive.precision = precision < 0 ? -1 : std::min(precision, kMaxField);
        }

        switch (KindOf(directive))
        {
        case Kind::None:
            out.Put(Char('%'));
            break;
        case Kind::String:
        case Kind::Character:
            FormatText(out, directive, wideFormat, list);
            break;
        case Kind::Integer:
        {
            const std::string text = FormatInteger(directive, list);
            // Already padded by the C library, so it bypasses Padded.
            out.PutNarrow(text.data(), text.size());
            break;
        }
        case Kind::Floating:
        {
            const std::string text = FormatFloating(directive, list);
            out.PutNarrow(text.data(), text.size());
            break;
        }
        case Kind::Pointer:
        {
            const std::string digits = FormatPointer(directive, list);
            Padded(out, directive, digits.size(),
                   [&] { out.PutNarrow(digits.data(), digits.size()); });
            break;
        }
        case Kind::Count:
            // Still fetched, so that the arguments behind it stay in line.
            va_arg(list, void*); // never written
            break;
        }
    }
    va_end(list);
    return out.Length();
}

// Measures first, then writes into a string of exactly that size. A null format gives an empty
// string.
template <class Char> std::basic_string<Char> FormatTwice(const Char* format, va_list args)
{
    if (!format)
        return {};
    va_list sizing;
    va_copy(sizing, args);
    const size_t length = FormatInto<Char>(nullptr, 0, format, sizing);
    va_end(sizing);
    std::basic_string<Char> text(length, Char(0));
    FormatInto<Char>(text.data(), text.size(), format, args);
    return text;
}

// Returns one letter for each argument the format takes, in order: "%*d %s %5.2f" gives "iisf" and
// "%%" adds nothing. Integer sizes are not told apart, so %d and %lld both give 'i'.
template <class Char> std::string ArgumentsOf(const std::basic_string<Char>& format)
{
    std::string kinds;
    for (size_t i = 0; i < format.size();)
    {
        if (format[i] != '%')
        {
            ++i;
            continue;
        }
        Directive directive;
        size_t end = 0;
        const bool known = ParseDirective(format.c_str(), i, directive, end);
        i = end;
        if (!known)
            continue;
        if (directive.widthArgument)
            kinds += 'i';
        if (directive.precisionArgument)
            kinds += 'i';
        const Kind kind = KindOf(directive);
        if (kind == Kind::String || kind == Kind::Character)
        {
            const bool wideFormat = sizeof(Char) != 1;
            // Lower case stands for text of the format's own width, upper case for the other.
            const bool own = ArgumentIsWide(directive, wideFormat) == wideFormat;
            if (kind == Kind::String)
                kinds += own ? 's' : 'S';
            else
                kinds += own ? 'c' : 'C';
            continue;
        }
        static constexpr char kLetters[] = {0, 'i', 'f', 0, 0, 'p', 'n'};
        if (kLetters[int(kind)])
            kinds += kLetters[int(kind)];
    }
    return kinds;
}

} // namespace

std::string VFormatString(const char* format, va_list args)
{
    return FormatTwice(format, args);
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormatString(format, args);
    va_end(args);
    return text;
}

std::wstring VFormatStringW(const wchar_t* format, va_list args)
{
    return FormatTwice(format, args);
}

std::wstring FormatStringW(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::wstring text = VFormatStringW(format, args);
    va_end(args);
    return text;
}

std::string FormatArguments(const std::string& format)
{
    return ArgumentsOf(format);
}

// Letters are relative to the format's width, so L"%s" gives 's' just as "%s" does.
std::string FormatArguments(const std::wstring& format)
{
    return ArgumentsOf(format);
}

} // namespace Vorn
