#pragma once

#include "framework/resources/PakCollection.h"
#include "framework/resources/PakEntry.h"
#include "framework/resources/PakInterfaceBase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The archive file system: mounted archives, the index of their files and a stream-like file
// interface that falls back to ordinary files for names the index does not hold.
class PakInterface : public PakInterfaceBase
{
public:
    using Index = std::map<std::string, PakEntry>;

    PakInterface();
    ~PakInterface();
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Maps the archive and adds its files to the index; false (and nothing added) when the file
    // is missing, is not an archive, or its table or any file's data runs past its end.
    bool AddPakFile(const std::string& path);

    PakFileHandle* OpenW(const std::wstring& name, const std::wstring& mode) override;
    PakFileHandle* Open(const std::string& name, const std::string& mode) override;
    PakFileHandle* OpenData(const std::string& name) override;
    std::size_t FirstOfData(const std::vector<std::string>& names) override;
    int Close(PakFileHandle* handle) override;
    int Seek(PakFileHandle* handle, long offset, int origin) override;
    long Tell(PakFileHandle* handle) override;
    std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count,
                     PakFileHandle* handle) override;
    int GetChar(PakFileHandle* handle) override;
    int UngetChar(int character, PakFileHandle* handle) override;
    wchar_t* GetLineW(wchar_t* buffer, int size, PakFileHandle* handle) override;
    char* GetLine(char* buffer, int size, PakFileHandle* handle) override;
    int AtEof(PakFileHandle* handle) override;
    // Archived files first (only for a pattern with "*"), then the real files that match.
    PakFindHandle* FindFirst(const std::string& pattern, PakFindData& data) override;
    bool FindNext(PakFindHandle* handle, PakFindData& data) override;
    int FindClose(PakFindHandle* handle) override;

    // The index in key order (keys are the stored names with a-z upper-cased).
    const Index& GetIndex() const { return mIndex; }

    // The lookup key of a name: relative to the working directory, runs of "\" or "/" as one
    // "\", ".." removing the component before it, ASCII letters upper-cased.
    static std::string NormalizePakPath(const std::string& name);

private:
    PakFileHandle* OpenIndexed(const std::string& name) const;
    static bool IsReadMode(const std::string& mode);
    bool FindNextPakEntry(PakFindHandle& handle, PakFindData& data) const;
    static bool NextFolderMatch(PakFindHandle& handle, PakFindData& data);
    static bool ReadTable(const PakCollection& collection, std::vector<PakEntry>& entries);

    std::vector<std::unique_ptr<PakCollection>> mCollections;
    Index mIndex;
};

// The one archive file system of the process, made at program load and never freed.
extern PakInterface* gPakInterface;
