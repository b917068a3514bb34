#pragma once

#include "platform/system/MemoryRegistryStore.h"
#include "platform/system/UserStoreFile.h"

#include <optional>
#include <string>
#include <utility>

namespace Vorn::Platform
{

// The settings store kept in one text file. The file is read once when the store
// is made; every change rewrites it through a temporary file and a rename, so it
// is never left half written; changes held together (BeginChanges) rewrite it once,
// at their end. A write that changes nothing writes no file, and a
// value that would make the file larger than the reader's bound is refused (the
// file stays as it was, and the refusal is reported once).
//
// File layout: the line "VornRegistry 1", then one line per value:
// key, tab, value name, tab, type number, tab, data as hexadecimal bytes. Bytes
// below 0x20 and "%" in key and name are written as %XX.
//
// Nothing is lost silently: the file is a UserStoreFile.
class FileRegistryStore : public MemoryRegistryStore
{
public:
    // A settings file is a few hundred bytes; a larger one than this is not read.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit FileRegistryStore(std::string path);

    bool Write(const std::string& key, const std::string& name,
               const RegistryValue& value) override;
    bool Delete(const std::string& key, const std::string& name) override;
    // The changes held are written at the end of the outermost pair; when that fails they are
    // taken back, as a failed write is.
    void BeginChanges() override;
    void EndChanges() override;

    const std::string& GetPath() const { return file.Path(); }

    // "<config home>/<product>/registry" (see UserFolders::ConfigHome); in a private folder
    // under the temporary folder when there is no home folder at all, and empty (nothing can
    // be saved) when that cannot be made either.
    static std::string DefaultPath(const std::string& product);

    static std::string Serialize(const Entries& entries);
    // One value's line of the file.
    static std::string Line(const Entry& entry);
    // Lines that do not parse are skipped; a text without the header line gives nothing. When
    // problem is given it is set to what could not be read, or cleared when all of it could.
    static Entries Parse(const std::string& text, std::string* problem = nullptr);

private:
    void Load();
    // Writes the entries; on failure puts back before (the entry that was at folded before
    // the change, or none) and returns false.
    bool SaveOrUndo(const std::pair<std::string, std::string>& folded, std::optional<Entry> before,
                    size_t newSize);

    UserStoreFile file;
    size_t fileBytes = 0;   // the size of the file that the entries make
    bool fileHolds = false; // the file on disk gives the entries when read
    int held = 0;           // the depth of BeginChanges
    // The entries and size the file holds, while changes are held.
    std::optional<std::pair<Entries, size_t>> unheld;
};

} // namespace Vorn::Platform
