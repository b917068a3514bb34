#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorn
{

// Text built in memory set aside in advance: appending never allocates, takes no
// lock and calls nothing but plain code, so it can run inside a signal handler.
// What does not fit is cut off; the text is always ended by a 0.
class FixedText
{
public:
    FixedText(char* storage, size_t capacity);

    void Clear();
    void Append(const char* text);
    void Append(const char* text, size_t length);
    void AppendChar(char c);
    // Hexadecimal digits, at least minDigits of them (zeros in front).
    void AppendHex(uint64_t value, int minDigits = 0, bool upperCase = true);
    void AppendDecimal(int64_t value, int minDigits = 0);
    // The text, or, when it is longer than maxBytes, its start (whole UTF-8 characters) and
    // "... (<length> bytes in all, shortened here)".
    void AppendShortened(const char* text, size_t maxBytes);

    const char* Data() const { return storage; }
    size_t Size() const { return size; }
    bool Full() const { return size + 1 >= capacity; }

private:
    char* storage;
    size_t capacity;
    size_t size = 0;
};

// A FixedText with its own storage.
template <size_t Capacity> class FixedTextBuffer : public FixedText
{
public:
    FixedTextBuffer() : FixedText(buffer, Capacity) {}
    FixedTextBuffer(const FixedTextBuffer&) = delete;
    FixedTextBuffer& operator=(const FixedTextBuffer&) = delete;

private:
    char buffer[Capacity];
};

} // namespace Vorn
