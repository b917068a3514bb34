/*
 * Appends text and numbers to a caller's fixed storage, cutting off what does not fit. The number
 * and shortening methods all end in the two Append overloads, which check Full before each byte
 * and write the ending 0. Full keeps one byte back for that 0, so size stays below any capacity
 * above 0.
 */
#include "framework/diagnostics/FixedText.h"

namespace Vorn
{

FixedText::FixedText(char* storage, size_t capacity) : storage(storage), capacity(capacity)
{
    Clear();
}

void FixedText::Clear()
{
    size = 0;
    if (capacity > 0)
        storage[0] = '\0';
}

void FixedText::Append(const char* text)
{
    while (text && *text && !Full())
        storage[size++] = *text++;
    if (capacity > 0)
        storage[size] = '\0';
}

void FixedText::Append(const char* text, size_t length)
{
    for (size_t i = 0; i < length && !Full(); ++i)
        storage[size++] = text[i];
    if (capacity > 0)
        storage[size] = '\0';
}

void FixedText::AppendChar(char c)
{
    Append(&c, 1);
}

void FixedText::AppendHex(uint64_t value, int minDigits, bool upperCase)
{
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[16];
    int count = 0;
    // Digits come out lowest first, at least one even for 0, and are then written in reverse:
    // 0x1A2 with minDigits 6 gives "0001A2".
    do
    {
        reversed[count++] = digits[value & 15];
        value >>= 4;
    } while (value != 0);
    for (int i = count; i < minDigits && i < 16; ++i)
        AppendChar('0');
    while (count > 0)
        AppendChar(reversed[--count]);
}

void FixedText::AppendDecimal(int64_t value, int minDigits)
{
    // Negating as unsigned also works for the lowest int64_t, whose magnitude has no signed form.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    if (value < 0)
        AppendChar('-');
    char reversed[20];
    int count = 0;
    do
    {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = count; i < minDigits && i < 20; ++i)
        AppendChar('0');
    while (count > 0)
        AppendChar(reversed[--count]);
}

void FixedText::AppendShortened(const char* text, size_t maxBytes)
{
    size_t length = 0;
    while (text && text[length] != '\0')
        ++length;
    if (length <= maxBytes)
    {
        Append(text, length);
        return;
    }
    size_t head = maxBytes;
    // If byte maxBytes continues a character, the cut moves back to that character's first byte.
    while (head > 0 && (static_cast<unsigned char>(text[head]) & 0xC0) == 0x80)
        --head; // not inside a character
    Append(text, head);
    Append("... (");
    AppendDecimal(static_cast<int64_t>(length));
    Append(" bytes in all, shortened here)");
}

} // namespace Vorn
