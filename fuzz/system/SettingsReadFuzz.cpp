// Opens the input as the settings file and reads every value it holds with each typed read:
// a read may only succeed for its own type, and gives the stored bytes.
#include "platform/system/FileRegistryStore.h"
#include "platform/system/FileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

using namespace Vorn::Platform;

namespace
{

// The settings folder of this process, in the working directory.
const std::string& Folder()
{
    // Drawn once per process: all inputs of a run share the folder, and fuzzers running side by
    // side in one directory get different ones.
    static const std::string folder =
        "vorn-fuzz-settings-" + std::to_string(std::random_device{}());
    return folder;
}

// Swaps the case of ASCII letters and leaves other bytes alone: "Run1" becomes "rUN1". ReadBack
// asks with such names, so a store that minds case fails the test.
std::string Flipped(std::string text)
{
    for (char& c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c ^= 0x20;
    return text;
}

// Asks for one stored value with all three typed reads and ends the process if any answer
// disagrees with the entry.
void ReadBack(RegistryStore& store, const MemoryRegistryStore::Entry& entry)
{
    const std::string key = Flipped(entry.key);
    const std::string name = Flipped(entry.name);
    uint32_t dword = 0;
    std::string text;
    std::vector<uint8_t> bytes;
    const RegistryResult asDword = store.ReadDword(key, name, dword);
    const RegistryResult asString = store.ReadString(key, name, text);
    const RegistryResult asBinary = store.ReadBinary(key, name, bytes);
    const uint32_t type = entry.value.type;
    // Success must match the type both ways. A Dword also needs exactly 4 bytes, so one stored
    // with 3 must be refused, yet not as Missing, since the entry exists.
    if ((asDword == RegistryResult::Ok) !=
            (type == RegistryType::Dword && entry.value.data.size() == 4) ||
        (asString == RegistryResult::Ok) != (type == RegistryType::String) ||
        (asBinary == RegistryResult::Ok) != (type == RegistryType::Binary) ||
        asDword == RegistryResult::Missing || entry.value.data.size() > kMaxValueBytes)
        std::abort();
    if ((asString == RegistryResult::Ok &&
         text != std::string(entry.value.data.begin(), entry.value.data.end())) ||
        (asBinary == RegistryResult::Ok && bytes != entry.value.data))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Folder() + "/registry";
    // An input that cannot be written ends the run, as the reads below would otherwise test
    // nothing.
    if (!WriteFileBelow(Folder(), "registry", {reinterpret_cast<const char*>(data), size}))
        std::abort();
    {
        // The inner block destroys the store before RemoveTree deletes the folder its file lies
        // in.
        FileRegistryStore store(path);
        // Held as a value of its own, so the reads in the loop cannot disturb what is walked.
        const MemoryRegistryStore::Entries entries = store.GetEntries();
        for (const auto& [folded, entry] : entries)
            ReadBack(store, entry);
    }
    RemoveTree(Folder());
    return 0;
}
