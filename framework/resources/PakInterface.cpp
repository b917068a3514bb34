/*
 * Mounts scrambled archives and serves their files beside ordinary ones through stream-like calls.
 * AddPakFile maps an archive, ReadTable turns its table into entries, and the index keeps them
 * under upper-cased names. An open looks a normalised name up there first and falls back to a real
 * file, so a handle carries either an entry or a stream and the calls that work on it branch on
 * which one is set. Archived bytes stay scrambled in the mapping and are unscrambled as they are
 * read. Searches walk the index in key order, then a list of real files.
 */
#include "framework/resources/PakInterface.h"

#include "framework/resources/LooseFile.h"
#include "framework/resources/PakFile.h"
#include "framework/resources/PakFormat.h"
#include "platform/system/DataFileOpener.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>

// Null when the allocation fails. The constructor publishes the object, so creating it here is
// enough to make it the process's archive file system.
PakInterface* gPakInterface = new (std::nothrow) PakInterface;

namespace
{

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperAscii(const std::string& text)
{
    std::string result = text;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return UpperAscii(c); });
    return result;
}

// XOR with one byte undoes itself, so the same step would scramble plain bytes.
void Descramble(std::uint8_t* out, const std::uint8_t* in, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = in[i] ^ kPakScrambleByte;
}

// Reads descrambled fields from the mapped archive, never past its end.
class TableReader
{
public:
    // The offset starts at 0 and grows only after a successful check, so it stays within the size
    // and the subtraction in Bytes cannot wrap.
    TableReader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    std::size_t Offset() const { return mOffset; }

    bool Bytes(void* out, std::size_t count)
    {
        if (count > mSize - mOffset)
            return false;
        Descramble(static_cast<std::uint8_t*>(out), mData + mOffset, count);
        mOffset += count;
        return true;
    }

    // Builds the number from little-endian bytes, last byte first, whatever the machine's own
    // order: C0 4A C0 BA becomes 0xBAC04AC0. When too few bytes are left, the value and the offset
    // stay as they were.
    template <typename T> bool Value(T& value)
    {
        std::uint8_t bytes[sizeof(T)];
        if (!Bytes(bytes, sizeof(T)))
            return false;
        value = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>((value << 8) | bytes[i]);
        return true;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mOffset = 0;
};

// Points into the mapping, where the bytes are still scrambled. The handle must hold an entry, not
// a stream.
const std::uint8_t* EntryBytes(const PakFileHandle* handle)
{
    return handle->entry->collection->Data() + handle->entry->start;
}

} // namespace

PakInterface::PakInterface()
{
    PublishSharedPakInterface(this);
}

PakInterface::~PakInterface()
{
    WithdrawSharedPakInterface(this);
}

// Files lie one after another behind the table, whose length is unknown until its end record.
// Starts are therefore gathered relative to the data and shifted afterwards: sizes 100 and 50 give
// 0 and 100, and with a table ending at 60 they become 60 and 160. On failure the vector may hold
// some entries, which the caller drops.
bool PakInterface::ReadTable(const PakCollection& collection, std::vector<PakEntry>& entries)
{
    TableReader reader(collection.Data(), collection.mapping->Size());
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    if (!reader.Value(magic) || !reader.Value(version) || magic != kPakMagic ||
        version != kPakVersion)
        return false;

    std::uint64_t dataSize = 0;
    for (;;)
    {
        std::uint8_t flags = 0;
        if (!reader.Value(flags))
            return false; // the table runs past the end of the file
        // The end record is the flags byte alone, so this test comes before any other field is
        // read.
        if (flags & kPakEndFlag)
            break;
        std::uint8_t nameLength = 0;
        PakEntry entry;
        // Room for the longest name a one-byte length can state, so the read below cannot overrun
        // it; the string is cut to its real length afterwards.
        entry.name.resize(kPakMaxNameLength);
        std::uint32_t size = 0;
        if (!reader.Value(nameLength) || !reader.Bytes(entry.name.data(), nameLength) ||
            !reader.Value(size) || !reader.Value(entry.fileTime))
            return false;
        entry.name.resize(nameLength);
        entry.collection = &collection;
        entry.start = static_cast<std::size_t>(dataSize);
        entry.size = size;
        dataSize += size;
        entries.push_back(std::move(entry));
    }

    std::size_t tableEnd = reader.Offset();
    // The reader never passes the end of the mapping, so the subtraction cannot wrap. This one
    // test of the sum covers every entry, since each ends at or before the total.
    if (dataSize > collection.mapping->Size() - tableEnd)
        return false; // some file's data runs past the end of the file
    for (PakEntry& entry : entries)
        entry.start += tableEnd;
    return true;
}

// The table is read into a local vector and merged only once it has proved whole, so a bad archive
// leaves the index untouched and its mapping is released on return.
bool PakInterface::AddPakFile(const std::string& path)
{
    std::string problem;
    auto mapping = Vorn::Platform::FileMapping::Open(Vorn::LooseFile::Resolve(path),
                                                     Vorn::Platform::DataKind::Archive, problem);
    // Tested apart from the mapping, so a problem text is passed on whether or not a mapping came
    // back.
    if (!problem.empty())
        Vorn::Platform::DataFileOpener::Tell(path, problem);
    if (!mapping)
        return false;
    auto collection = std::make_unique<PakCollection>();
    collection->mapping = std::move(mapping);

    std::vector<PakEntry> entries;
    if (!ReadTable(*collection, entries))
        return false;
    for (PakEntry& entry : entries)
    {
        // The stored name is upper-cased but not normalised, so OpenIndexed finds it only if it
        // already has the separators and form that NormalizePakPath produces.
        std::string key = UpperAscii(entry.name);
        mIndex[key] = std::move(entry); // a later entry of the same name wins
    }
    // Entries point to the collection object itself. Moving the unique_ptr leaves that object
    // where it is, and keeping it here holds the mapping open for them.
    mCollections.push_back(std::move(collection));
    return true;
}

std::string PakInterface::NormalizePakPath(const std::string& name)
{
    std::string rest = name;
    // Only a path that starts with "/" is tried against the working directory, ignoring ASCII
    // case: in "/game", "/game/images/a.png" becomes "images/a.png". If the directory cannot be
    // read, the name is left whole.
    if (!rest.empty() && rest[0] == '/')
    {
        std::error_code error;
        std::string prefix = std::filesystem::current_path(error).string() + "/";
        if (!error && rest.size() >= prefix.size() &&
            UpperAscii(rest.substr(0, prefix.size())) == UpperAscii(prefix))
            rest.erase(0, prefix.size());
    }

    std::string out;
    // While this is true, out is empty or ends with a separator. It starts false, so a leading
    // ".." is kept as plain text.
    bool afterSeparator = false;
    for (std::size_t i = 0; i < rest.size(); ++i)
    {
        char c = rest[i];
        if (c == '\\' || c == '/')
        {
            if (!afterSeparator)
                out += '\\';
            afterSeparator = true;
        }
        else if (c == '.' && afterSeparator && i + 1 < rest.size() && rest[i + 1] == '.')
        {
            // Drops the separator, then the component before it: "A\B\" becomes "A\". The flag
            // stays set, so the slash after ".." adds nothing, and "a/b/../c" ends as "A\C".
            if (!out.empty())
            {
                out.pop_back(); // the separator just written
                std::size_t previous = out.rfind('\\');
                out.erase(previous == std::string::npos ? 0 : previous + 1);
            }
            ++i;
        }
        else
        {
            out += UpperAscii(c);
            afterSeparator = false;
        }
    }
    return out;
}

// Modes such as "r+" or "wb" do not count, so Open sends them straight to ordinary files.
bool PakInterface::IsReadMode(const std::string& mode)
{
    std::string upper = UpperAscii(mode);
    return upper == "R" || upper == "RB" || upper == "RT";
}

// The caller owns the handle and frees it with Close; the entry still belongs to the index. Map
// nodes keep their address when others are added, which lets the handle point straight at it.
PakFileHandle* PakInterface::OpenIndexed(const std::string& name) const
{
    auto found = mIndex.find(NormalizePakPath(name));
    if (found == mIndex.end())
        return nullptr;
    auto* handle = new PakFileHandle;
    handle->entry = &found->second;
    return handle;
}

PakFileHandle* PakInterface::OpenW(const std::wstring&, const std::wstring&)
{
    return nullptr;
}

PakFileHandle* PakInterface::Open(const std::string& name, const std::string& mode)
{
    if (IsReadMode(mode))
    {
        if (PakFileHandle* handle = OpenIndexed(name))
            return handle;
    }
    return WrapStream(Vorn::LooseFile::Open(name, mode.c_str()));
}

PakFileHandle* PakInterface::OpenData(const std::string& name)
{
    if (PakFileHandle* handle = OpenIndexed(name))
        return handle;
    return WrapStream(Vorn::LooseFile::OpenFromData(name, "rb"));
}

// With names a, b and c where only b is archived, the result is 0 if a exists as a loose file and
// 1 otherwise. When none is archived, all names are tried as loose files, and names.size() comes
// back if that fails too.
std::size_t PakInterface::FirstOfData(const std::vector<std::string>& names)
{
    std::size_t indexed = 0;
    while (indexed < names.size() && mIndex.find(NormalizePakPath(names[indexed])) == mIndex.end())
        ++indexed;
    // A loose file counts only before the first archived one.
    const std::vector<std::string> before(names.begin(), names.begin() + indexed);
    const std::size_t loose = Vorn::LooseFile::FirstInData(before);
    return loose < before.size() ? loose : indexed;
}

// Frees the handle and closes its stream if it has one; an entry is left to the index. The result
// is 0 even for null.
int PakInterface::Close(PakFileHandle* handle)
{
    if (handle == nullptr)
        return 0;
    if (handle->stream != nullptr)
        std::fclose(handle->stream);
    delete handle;
    return 0;
}

// For archived files the target is clamped to the file instead of failing: with 100 bytes,
// SEEK_END and -10 give 90, while SEEK_SET and 500 give 100. An unknown origin leaves the position
// alone and still returns 0.
int PakInterface::Seek(PakFileHandle* handle, long offset, int origin)
{
    if (handle == nullptr)
        return -1;
    if (handle->stream != nullptr)
        return std::fseek(handle->stream, offset, origin);

    const auto size = static_cast<long long>(handle->entry->size);
    // Bounding the offset to a quarter of the range keeps the sums below from overflowing.
    const long long limit = std::numeric_limits<long long>::max() / 4;
    long long delta = std::clamp<long long>(offset, -limit, limit);
    long long position = static_cast<long long>(handle->position);
    switch (origin)
    {
    case SEEK_SET:
        position = delta;
        break;
    case SEEK_CUR:
        position += delta;
        break;
    case SEEK_END:
        position = size + delta;
        break;
    default:
        break;
    }
    handle->position = static_cast<std::size_t>(std::clamp<long long>(position, 0, size));
    return 0;
}

long PakInterface::Tell(PakFileHandle* handle)
{
    if (handle == nullptr)
        return -1;
    if (handle->stream != nullptr)
        return std::ftell(handle->stream);
    return static_cast<long>(handle->position);
}

// Returns whole elements but consumes every byte it copies: with 10 bytes left, asking for ten
// elements of 4 copies all 10, returns 2 and leaves the position at the end.
std::size_t PakInterface::Read(void* buffer, std::size_t elementSize, std::size_t count,
                               PakFileHandle* handle)
{
    if (handle == nullptr || elementSize == 0)
        return 0;
    if (handle->stream != nullptr)
        return std::fread(buffer, elementSize, count, handle->stream);

    // Seek and the reading calls keep the position within the size, so this cannot wrap. A product
    // too large for size_t is then treated as a request for all that is left.
    std::size_t left = handle->entry->size - handle->position;
    std::size_t wanted =
        count > std::numeric_limits<std::size_t>::max() / elementSize ? left : elementSize * count;
    std::size_t bytes = std::min(wanted, left);
    Descramble(static_cast<std::uint8_t*>(buffer), EntryBytes(handle) + handle->position, bytes);
    handle->position += bytes;
    return bytes / elementSize;
}

// Archived text loses a carriage return before the next character, so "\r\n" reads as "\n". Bytes
// come back as 0 to 255, which keeps 0xFF distinct from the -1 that marks the end.
int PakInterface::GetChar(PakFileHandle* handle)
{
    if (handle == nullptr)
        return -1;
    if (handle->stream != nullptr)
        return std::fgetc(handle->stream);

    auto next = [handle]() -> int
    {
        if (handle->position >= handle->entry->size)
            return -1;
        return EntryBytes(handle)[handle->position++] ^ kPakScrambleByte;
    };
    int c = next();
    if (c == '\r')
        c = next();
    return c;
}

int PakInterface::UngetChar(int character, PakFileHandle* handle)
{
    if (handle == nullptr)
        return -1;
    if (handle->stream != nullptr)
        return std::ungetc(character, handle->stream);
    // The archive cannot be written, so the character is not stored; the next read returns the
    // byte already there. After "\r\n" one step back lands on the "\n".
    if (handle->position > 0)
        --handle->position;
    return character;
}

wchar_t* PakInterface::GetLineW(wchar_t* buffer, int, PakFileHandle*)
{
    return buffer;
}

// Works like fgets, keeping the "\n", but drops every carriage return of an archived file without
// counting it: "ab\r\ncd" gives "ab\n", then "cd". A line longer than size - 1 characters
// continues in the next call.
char* PakInterface::GetLine(char* buffer, int size, PakFileHandle* handle)
{
    if (handle == nullptr || buffer == nullptr || size <= 0)
        return nullptr;
    if (handle->stream != nullptr)
        return std::fgets(buffer, size, handle->stream);

    const PakEntry& entry = *handle->entry;
    const std::uint8_t* bytes = EntryBytes(handle);
    int stored = 0;
    while (stored < size - 1 && handle->position < entry.size)
    {
        char c = static_cast<char>(bytes[handle->position++] ^ kPakScrambleByte);
        if (c == '\r')
            continue;
        buffer[stored++] = c;
        if (c == '\n')
            break;
    }
    // With a size of 1 there is room only for the terminator, so that call yields an empty string
    // rather than null.
    if (stored == 0 && size > 1) // the end came before any character
        return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

int PakInterface::AtEof(PakFileHandle* handle)
{
    if (handle == nullptr)
        return 1;
    if (handle->stream != nullptr)
        return std::feof(handle->stream);
    // True as soon as the last byte has been consumed, whereas feof waits until a read has run
    // into the end.
    return handle->position >= handle->entry->size ? 1 : 0;
}

namespace
{

// A pattern's first "*" splits it into a head the key must start with and a tail the key must
// end with (".*" and an empty tail take any ending); later "*" and every "?" are plain.
bool KeyMatches(const std::string& key, const std::string& head, const std::string& tail)
{
    // The star also spans separators: "IMAGES\*.PNG" takes "IMAGES\SUB\A.PNG" as well as
    // "IMAGES\A.PNG".
    if (key.compare(0, head.size(), head) != 0 || key.size() < head.size())
        return false;
    if (tail.empty() || tail == ".*")
        return true;
    return key.size() >= tail.size() &&
           key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
}

// FILETIME counts 100-nanosecond ticks, so one second after the start of 1970 is the constant plus
// 10000000. Times before 1970 become 0.
std::uint64_t FileTimeOf(const std::filesystem::file_time_type& time)
{
    constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    auto since1970 =
        std::chrono::duration_cast<Ticks>(std::chrono::file_clock::to_sys(time).time_since_epoch())
            .count();
    return since1970 < 0 ? 0 : kUnixEpochAsFileTime + static_cast<std::uint64_t>(since1970);
}

} // namespace

bool PakInterface::FindNextPakEntry(PakFindHandle& handle, PakFindData& data) const
{
    std::size_t star = handle.pattern.find('*');
    if (star == std::string::npos)
        return false;
    const std::string head = handle.pattern.substr(0, star);
    const std::string tail = handle.pattern.substr(star + 1);
    // Resumes strictly after the last reported key. Holding a key rather than an iterator lets a
    // search go on even if archives were added in between.
    auto it = handle.lastKey ? mIndex.upper_bound(*handle.lastKey) : mIndex.begin();
    for (; it != mIndex.end(); ++it)
    {
        if (!KeyMatches(it->first, head, tail))
            continue;
        const PakEntry& entry = it->second;
        std::size_t separator = entry.name.rfind('\\');
        data.attributes = 0;
        // The name comes from the entry, not the key, so it keeps the case in which it was stored.
        data.fileName =
            separator == std::string::npos ? entry.name : entry.name.substr(separator + 1);
        data.sizeLow = static_cast<std::uint32_t>(entry.size);
        data.creationTime = data.lastAccessTime = data.lastWriteTime = entry.fileTime;
        handle.lastKey = it->first;
        return true;
    }
    return false;
}

bool PakInterface::NextFolderMatch(PakFindHandle& handle, PakFindData& data)
{
    while (handle.nextFolderMatch < handle.folderMatches.size())
    {
        // The counter moves on first, so an entry whose status cannot be read is skipped for good
        // and the search continues.
        const std::filesystem::path& path = handle.folderMatches[handle.nextFolderMatch++];
        std::error_code error;
        auto status = std::filesystem::symlink_status(path, error);
        if (error)
            continue;
        bool folder = std::filesystem::is_directory(status);
        std::uint64_t size = folder ? 0 : std::filesystem::file_size(path, error);
        std::uint64_t written = FileTimeOf(std::filesystem::last_write_time(path, error));
        data = PakFindData();
        data.fileName = Vorn::LooseFile::NarrowName(path.filename().string());
        data.attributes = (folder ? kFindAttributeFolder : 0) |
                          (data.fileName.starts_with(".") ? kFindAttributeHidden : 0);
        // The normal bit stands only when no other does, so real files never report the 0 that
        // marks archived ones.
        if (data.attributes == 0)
            data.attributes = kFindAttributeNormal;
        // A file of 5368709120 bytes gives 1 in the high half and 1073741824 in the low half.
        data.sizeHigh = static_cast<std::uint32_t>(size >> 32);
        data.sizeLow = static_cast<std::uint32_t>(size);
        data.creationTime = data.lastAccessTime = data.lastWriteTime = written;
        return true;
    }
    return false;
}

// The caller owns the returned handle and ends the search with FindClose; when nothing matches, it
// is freed here.
PakFindHandle* PakInterface::FindFirst(const std::string& pattern, PakFindData& data)
{
    auto handle = std::make_unique<PakFindHandle>();
    handle->pattern = NormalizePakPath(pattern);
    if (FindNextPakEntry(*handle, data))
        return handle.release();
    handle->searchingFolder = true;
    handle->folderMatches = Vorn::LooseFile::FindMatches(handle->pattern);
    return NextFolderMatch(*handle, data) ? handle.release() : nullptr;
}

bool PakInterface::FindNext(PakFindHandle* handle, PakFindData& data)
{
    if (handle == nullptr)
        return false;
    // The switch to real files happens once and is not undone. Nothing compares the two stages, so
    // a file that is both archived and on disk can be reported twice.
    if (!handle->searchingFolder)
    {
        if (FindNextPakEntry(*handle, data))
            return true;
        handle->searchingFolder = true;
        handle->folderMatches = Vorn::LooseFile::FindMatches(handle->pattern);
    }
    return NextFolderMatch(*handle, data);
}

int PakInterface::FindClose(PakFindHandle* handle)
{
    delete handle;
    return 1;
}
