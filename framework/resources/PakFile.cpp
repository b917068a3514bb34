/*
 * Gives the program one set of file calls that work with or without an archive interface. While
 * one is published, the calls pass straight to it; otherwise they use ordinary files through
 * LooseFile and stdio. The interface is looked up anew on each call and not remembered in the
 * handle, so a handle should be closed under the same interface it was opened with.
 */
#include "framework/resources/PakFile.h"

#include "framework/resources/LooseFile.h"

#include <atomic>

namespace
{

// One process, one module: a plain pointer stands in for a named shared block.
std::atomic<PakInterfaceBase*> gSharedPakInterface{nullptr};

} // namespace

PakInterfaceBase* GetSharedPakInterface()
{
    return gSharedPakInterface.load();
}

void PublishSharedPakInterface(PakInterfaceBase* pak)
{
    PakInterfaceBase* expected = nullptr;
    // Succeeds only while nothing is published: the first interface stays, and a later one is
    // ignored without a sign to the caller.
    gSharedPakInterface.compare_exchange_strong(expected, pak);
}

void WithdrawSharedPakInterface(PakInterfaceBase* pak)
{
    PakInterfaceBase* expected = pak;
    // Clears the pointer only if it still holds this interface, so one that was never published
    // cannot remove another.
    gSharedPakInterface.compare_exchange_strong(expected, nullptr);
}

PakFileHandle* WrapStream(std::FILE* stream)
{
    // A failed open gives a null handle rather than a handle without a stream, so callers need to
    // test only the handle. The handle takes over the stream, and PakClose frees both.
    if (stream == nullptr)
        return nullptr;
    auto* handle = new PakFileHandle;
    handle->stream = stream;
    return handle;
}

PakFileHandle* PakOpen(const std::string& name)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->Open(name, "rb");
    return WrapStream(Vorn::LooseFile::Open(name, "rb"));
}

PakFileHandle* PakOpenData(const std::string& name)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->OpenData(name);
    // The fallback keeps the data rule too: the name is resolved as one given by a data file,
    // unlike in PakOpen.
    return WrapStream(Vorn::LooseFile::OpenFromData(name, "rb"));
}

std::size_t PakFirstOfData(const std::vector<std::string>& names)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->FirstOfData(names);
    return Vorn::LooseFile::FirstInData(names);
}

int PakClose(PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->Close(handle);
    if (handle == nullptr)
        return 0;
    // The handle is deleted even if fclose fails; it must not be used again whatever the result.
    int result = handle->stream != nullptr ? std::fclose(handle->stream) : 0;
    delete handle;
    return result;
}

int PakSeek(PakFileHandle* handle, long offset, int origin)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->Seek(handle, offset, origin);
    // A null handle counts as a failed seek, with the same nonzero result a caller would test for
    // after fseek.
    return handle != nullptr && handle->stream != nullptr
               ? std::fseek(handle->stream, offset, origin)
               : -1;
}

long PakTell(PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->Tell(handle);
    return handle != nullptr && handle->stream != nullptr ? std::ftell(handle->stream) : -1;
}

std::size_t PakRead(void* buffer, std::size_t elementSize, std::size_t count, PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->Read(buffer, elementSize, count, handle);
    return handle != nullptr && handle->stream != nullptr
               ? std::fread(buffer, elementSize, count, handle->stream)
               : 0;
}

int PakAtEof(PakFileHandle* handle)
{
    if (PakInterfaceBase* pak = GetSharedPakInterface())
        return pak->AtEof(handle);
    // No file counts as being at its end, so a loop that reads until the end stops. For a stream,
    // feof turns true only after a read has run into the end.
    return handle != nullptr && handle->stream != nullptr ? std::feof(handle->stream) : 1;
}
