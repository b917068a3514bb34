/*
 * Keeps the in-memory entries and their text file in step. The constructor loads the file;
 * afterwards Write and Delete change the entries first and then go through SaveOrUndo, which
 * rewrites the whole file or, between BeginChanges and EndChanges, keeps a copy of the earlier
 * state for taking the group back. fileBytes follows the size of the serialized text line by line,
 * so Write can refuse a value before changing anything. fileHolds records that the file was read
 * without a problem or has been written since.
 */
#include "platform/system/FileRegistryStore.h"

#include "platform/system/UserFolders.h"

#include <sstream>
#include <tuple>

namespace Vorn::Platform
{

namespace
{

constexpr const char* kHeader = "VornRegistry 1";
constexpr const char* kHex = "0123456789abcdef";

// Tab and newline separate fields and lines, so they must not appear raw, and "%" is escaped so
// that Unescape can reverse the result: a tab becomes "%09" and "50%" becomes "50%25".
std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        // As a signed char a byte from 0x80 up would be negative; unsigned, it fails the test for
        // control bytes and is copied as it is.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '%' || byte == 0x7F)
        {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        else
            out += c;
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '%')
        {
            out += text[i];
            continue;
        }
        // Two characters must follow the "%": in "a%4" i is 1 and 3 >= 3 refuses it, while in
        // "%41" 2 < 3 lets it through.
        if (i + 2 >= text.size())
            return false;
        const int high = HexDigit(text[i + 1]);
        const int low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Two digits make one byte, so an odd length is refused, and the size limit is checked before
// anything is decoded. "0aff" gives 10 and 255; an empty text is a valid empty value.
bool ParseHex(const std::string& text, std::vector<uint8_t>& out)
{
    if (text.size() % 2 != 0 || text.size() / 2 > kMaxValueBytes)
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2)
    {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

} // namespace

FileRegistryStore::FileRegistryStore(std::string filePath)
    : file("settings", std::move(filePath), kMaxFileBytes)
{
    Load();
}

void FileRegistryStore::Load()
{
    std::string text;
    std::string problem;
    const bool read = file.Read(text, problem) == UserStoreFile::ReadResult::Read;
    // Parse would report an empty text as lacking its header, so an empty file is taken as a store
    // without values.
    if (read && !text.empty())
        entries = Parse(text, &problem);
    // Stays false after a damaged or failed read, so that even a write of an equal value makes the
    // file anew.
    fileHolds = read && problem.empty();
    // Starts from the header line alone, 15 bytes with its newline, and counts what Serialize
    // would write now, not the size found on disk.
    fileBytes = Serialize({}).size();
    for (const auto& [folded, entry] : entries)
        fileBytes += Line(entry).size();
    if (!problem.empty())
        file.KeepAside(problem, entries.empty() ? "the defaults are used"
                                                : "the values that could be read are used");
}

std::string FileRegistryStore::DefaultPath(const std::string& product)
{
    std::string base = UserFolders::ConfigHome();
    if (base.empty())
        base = UserFolders::PrivateFolder(product);
    return base.empty() ? std::string() : base + "/" + product + "/registry";
}

std::string FileRegistryStore::Line(const Entry& entry)
{
    std::string line = Escape(entry.key) + '\t' + Escape(entry.name) + '\t' +
                       std::to_string(entry.value.type) + '\t';
    line.reserve(line.size() + 2 * entry.value.data.size() + 1);
    for (const uint8_t byte : entry.value.data)
    {
        line += kHex[byte >> 4];
        line += kHex[byte & 15];
    }
    line += '\n';
    return line;
}

std::string FileRegistryStore::Serialize(const Entries& entries)
{
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [folded, entry] : entries)
        out += Line(entry);
    return out;
}

MemoryRegistryStore::Entries FileRegistryStore::Parse(const std::string& text, std::string* problem)
{
    Entries result;
    std::istringstream in(text);
    std::string line;
    if (problem)
        problem->clear();
    if (!std::getline(in, line) || line != kHeader)
    {
        if (problem)
            *problem = std::string("it does not begin with the line \"") + kHeader + "\"";
        return result;
    }
    for (int number = 2; std::getline(in, line); ++number)
    {
        std::string fields[4];
        size_t start = 0;
        int count = 0;
        for (; count < 4; ++count)
        {
            // The fourth field takes the rest of the line, so an extra tab lands in the data,
            // where ParseHex refuses it. A line with too few tabs leaves count below 4.
            const size_t tab = count < 3 ? line.find('\t', start) : std::string::npos;
            if (count < 3 && tab == std::string::npos)
                break;
            fields[count] = line.substr(start, tab == std::string::npos ? tab : tab - start);
            start = tab + 1;
        }
        Entry entry;
        char* end = nullptr;
        const unsigned long type = std::strtoul(fields[2].c_str(), &end, 10);
        // strtoul gives 0 for an empty field and stops quietly at the first wrong character, so
        // both cases are tested apart from the range; "3x" fails because end points at the "x".
        if (count < 4 || fields[2].empty() || *end != '\0' || type > 0xFFFFFFFFul ||
            !Unescape(fields[0], entry.key) || !Unescape(fields[1], entry.name) ||
            !ParseHex(fields[3], entry.value.data))
        {
            if (problem && problem->empty())
                *problem = "line " + std::to_string(number) +
                           " is damaged or holds a value of more than " +
                           std::to_string(kMaxValueBytes) + " bytes";
            continue;
        }
        entry.value.type = static_cast<uint32_t>(type);
        // When two lines fold to the same key and name, the later one wins.
        result[Fold(entry.key, entry.name)] = entry;
    }
    return result;
}

void FileRegistryStore::BeginChanges()
{
    ++held;
}

void FileRegistryStore::EndChanges()
{
    // The order of the tests matters: a call without an open pair must not lower held, and an
    // inner pair only lowers it. An empty unheld means that nothing changed in the group.
    if (held == 0 || --held > 0 || !unheld)
        return;
    if (file.Write(Serialize(entries)))
        fileHolds = true;
    else
        std::tie(entries, fileBytes) = std::move(*unheld);
    unheld.reset();
}

// Called after entries has been changed; newSize is the size with that change. While changes are
// held, true means only that the change is accepted in memory.
bool FileRegistryStore::SaveOrUndo(const std::pair<std::string, std::string>& folded,
                                   std::optional<Entry> before, size_t newSize)
{
    if (held > 0)
    {
        // Only the first change of a group makes the copy. By then entries already contains that
        // change, so it is reversed in the copy.
        if (!unheld)
        {
            unheld.emplace(entries, fileBytes);
            // The entries before this change.
            if (before)
                unheld->first[folded] = *before;
            else
                unheld->first.erase(folded);
        }
        fileBytes = newSize;
        return true;
    }
    if (file.Write(Serialize(entries)))
    {
        fileBytes = newSize;
        fileHolds = true;
        return true;
    }
    if (before)
        entries[folded] = std::move(*before);
    else
        entries.erase(folded);
    return false;
}

bool FileRegistryStore::Write(const std::string& key, const std::string& name,
                              const RegistryValue& value)
{
    if (value.data.size() > kMaxValueBytes)
        return false;
    const auto folded = Fold(key, name);
    const auto found = entries.find(folded);
    std::optional<Entry> before;
    if (found != entries.end())
        before = found->second;
    // The equal value may be skipped only if the file is known to hold it.
    if (before && before->value == value && fileHolds)
        return true;
    Entry entry{key, name, value};
    // Swaps one line's share of the size: replacing a 20-byte line by one of 26 bytes turns 100
    // into 106.
    const size_t newSize = fileBytes - (before ? Line(*before).size() : 0) + Line(entry).size();
    if (!file.Holds(newSize))
        return false;
    entries[folded] = std::move(entry);
    return SaveOrUndo(folded, std::move(before), newSize);
}

bool FileRegistryStore::Delete(const std::string& key, const std::string& name)
{
    const auto folded = Fold(key, name);
    const auto found = entries.find(folded);
    if (found == entries.end())
        return false;
    Entry before = std::move(found->second);
    entries.erase(found);
    // before is copied into the call, since moving it could empty it before Line(before) in the
    // same argument list is evaluated.
    return SaveOrUndo(folded, before, fileBytes - Line(before).size());
}

} // namespace Vorn::Platform
