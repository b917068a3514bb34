/*
 * Decodes a file's bytes into characters, one per call of Next. Open fixes the encoding from the
 * byte-order mark before the first character is taken; after that Next goes through NextUtf8 or
 * NextUtf16, and both draw on NextByte, which refills the shared buffer. Anything undecodable goes
 * through Reject, whose flag stays set and stops further reading.
 */
#include "framework/resources/XmlFileSource.h"

#include "framework/resources/LooseFile.h"

namespace Vorn
{

namespace
{

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

std::unique_ptr<XmlFileSource> XmlFileSource::Open(const std::string& path)
{
    std::FILE* file = LooseFile::OpenFromData(path, "rb");
    if (!file)
        return nullptr;
    std::unique_ptr<XmlFileSource> source(new XmlFileSource(file));
    source->ReadByteOrderMark();
    return source;
}

XmlFileSource::XmlFileSource(std::FILE* opened) : file(opened) {}

void XmlFileSource::ReadByteOrderMark()
{
    // Called only to fill the buffer; resetting the position gives the byte back, so input without
    // a mark loses nothing.
    NextByte();
    position = 0;
    const auto starts = [this](std::initializer_list<unsigned char> mark)
    {
        if (filled < mark.size())
            return false;
        size_t i = 0;
        for (unsigned char byte : mark)
            if (buffer[i++] != byte)
                return false;
        // Steps over the mark so that it is not delivered as a character.
        position = mark.size();
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF}))
        encoding = Encoding::Utf8;
    else if (starts({0xFF, 0xFE}))
        encoding = Encoding::Utf16LittleEndian;
    else if (starts({0xFE, 0xFF}))
        encoding = Encoding::Utf16BigEndian;
}

bool XmlFileSource::Next(wchar_t& character, bool& found)
{
    char32_t c = 0;
    // Once illegal is set nothing more is decoded, so reading cannot resume in the middle of a
    // broken sequence.
    const bool read = !illegal && (encoding == Encoding::Utf8 ? NextUtf8(c) : NextUtf16(c));
    found = illegal;
    if (read)
        character = static_cast<wchar_t>(c);
    return read;
}

int XmlFileSource::NextByte()
{
    if (position == filled)
    {
        filled = std::fread(buffer.data(), 1, buffer.size(), file.get());
        position = 0;
        if (filled == 0)
            return -1;
    }
    return buffer[position++];
}

bool XmlFileSource::NextUtf8(char32_t& character)
{
    const int lead = NextByte();
    if (lead < 0)
        return false;
    if (lead < 0x80)
    {
        character = char32_t(lead);
        return true;
    }
    // Lead bytes by the count of continuation bytes they take, with the smallest code
    // point each count may give (anything smaller is an overlong form).
    struct Lead
    {
        int first;
        int last;
        char32_t smallest;
    };
    static constexpr Lead kLeads[] = {
        {0xC2, 0xDF, 0x80}, {0xE0, 0xEF, 0x800}, {0xF0, 0xF4, 0x10000}};
    int extra = 0;
    for (int i = 0; i < 3 && extra == 0; ++i)
        if (lead >= kLeads[i].first && lead <= kLeads[i].last)
            extra = i + 1;
    // Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF match no row.
    if (extra == 0)
        return Reject();

    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
    char32_t c = char32_t(lead) & (0x3F >> extra);
    for (int i = 0; i < extra; ++i)
    {
        const int next = NextByte();
        if (next < 0 || (next & 0xC0) != 0x80)
            return Reject();
        c = (c << 6) | char32_t(next & 0x3F);
    }
    if (c < kLeads[extra - 1].smallest || c > 0x10FFFF || IsSurrogate(c))
        return Reject();
    character = c;
    return true;
}

bool XmlFileSource::Reject()
{
    illegal = true;
    return false;
}

// Returns long so that the unit 0xFFFF stays distinct from -1.
long XmlFileSource::NextUnit()
{
    const int first = NextByte();
    if (first < 0)
        return -1;
    const int second = NextByte();
    if (second < 0)
    {
        Reject();
        return -1;
    }
    return encoding == Encoding::Utf16LittleEndian ? first | (second << 8) : (first << 8) | second;
}

bool XmlFileSource::NextUtf16(char32_t& character)
{
    const long unit = NextUnit();
    if (unit < 0)
        return false;
    if (!IsSurrogate(char32_t(unit)))
    {
        character = char32_t(unit);
        return true;
    }
    // A low surrogate in first place gets -1 here and fails the range test, as a missing second
    // half does. D83D DE00 combines to 0x1F600.
    const long low = unit < 0xDC00 ? NextUnit() : -1;
    if (low < 0xDC00 || low > 0xDFFF)
        return Reject();
    character = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    return true;
}

} // namespace Vorn
