#pragma once

#include "framework/resources/PakFileHandle.h"
#include "framework/resources/PakFindData.h"
#include "framework/resources/PakFindHandle.h"

#include <cstddef>
#include <string>
#include <vector>

// The archive file system's file interface, shaped like the standard stream calls.
class PakInterfaceBase
{
public:
    virtual PakFileHandle* OpenW(const std::wstring& name, const std::wstring& mode) = 0;
    virtual PakFileHandle* Open(const std::string& name, const std::string& mode) = 0;
    // Like Open for reading, but a name not in the archive must stay inside the data folder.
    virtual PakFileHandle* OpenData(const std::string& name) = 0;
    // The index of the first name OpenData would find, or names.size() when it finds none.
    virtual std::size_t FirstOfData(const std::vector<std::string>& names) = 0;
    virtual int Close(PakFileHandle* handle) = 0;
    virtual int Seek(PakFileHandle* handle, long offset, int origin) = 0;
    virtual long Tell(PakFileHandle* handle) = 0;
    virtual std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count,
                             PakFileHandle* handle) = 0;
    virtual int GetChar(PakFileHandle* handle) = 0;
    virtual int UngetChar(int character, PakFileHandle* handle) = 0;
    virtual wchar_t* GetLineW(wchar_t* buffer, int size, PakFileHandle* handle) = 0;
    virtual char* GetLine(char* buffer, int size, PakFileHandle* handle) = 0;
    virtual int AtEof(PakFileHandle* handle) = 0;
    // Null when nothing matches.
    virtual PakFindHandle* FindFirst(const std::string& pattern, PakFindData& data) = 0;
    virtual bool FindNext(PakFindHandle* handle, PakFindData& data) = 0;
    virtual int FindClose(PakFindHandle* handle) = 0;

protected:
    ~PakInterfaceBase() = default;
};
