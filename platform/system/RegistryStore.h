#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::Platform
{

// Value types of the settings store; stored values keep these numbers.
namespace RegistryType
{
constexpr uint32_t None = 0;
constexpr uint32_t String = 1;
constexpr uint32_t Binary = 3;
constexpr uint32_t Dword = 4;
} // namespace RegistryType

// Values larger than this are refused, when read from a file as when written.
constexpr size_t kMaxValueBytes = size_t{1} << 20;

struct RegistryValue
{
    uint32_t type = RegistryType::None;
    std::vector<uint8_t> data;

    bool operator==(const RegistryValue& other) const = default;
};

enum class RegistryResult
{
    Ok,
    Missing,
    WrongType,
};

// A typed key/value store of settings. Keys are paths such as "SOFTWARE\\Tavik\\Test3D";
// key paths and value names compare without regard to ASCII letter case.
class RegistryStore
{
public:
    virtual ~RegistryStore() = default;

    // False when the value does not exist.
    virtual bool Read(const std::string& key, const std::string& name, RegistryValue& out) = 0;
    // False when the value could not be stored, or is larger than kMaxValueBytes.
    virtual bool Write(const std::string& key, const std::string& name,
                       const RegistryValue& value) = 0;
    // False when there was no such value or the change could not be stored.
    virtual bool Delete(const std::string& key, const std::string& name) = 0;

    // Changes made between these two reach the store's file once, at the end (nested pairs
    // count as one). A store without a file has nothing to hold.
    virtual void BeginChanges() {}
    virtual void EndChanges() {}
    // Holds the store's changes for its lifetime (BeginChanges, EndChanges).
    class Changes
    {
    public:
        explicit Changes(RegistryStore& store) : store(store) { store.BeginChanges(); }
        ~Changes() { store.EndChanges(); }
        Changes(const Changes&) = delete;
        Changes& operator=(const Changes&) = delete;

    private:
        RegistryStore& store;
    };

    RegistryResult ReadDword(const std::string& key, const std::string& name, uint32_t& out);
    RegistryResult ReadString(const std::string& key, const std::string& name, std::string& out);
    RegistryResult ReadBinary(const std::string& key, const std::string& name,
                              std::vector<uint8_t>& out);
    bool WriteDword(const std::string& key, const std::string& name, uint32_t value);
    bool WriteString(const std::string& key, const std::string& name, const std::string& value);
    bool WriteBinary(const std::string& key, const std::string& name,
                     const std::vector<uint8_t>& value);
};

} // namespace Vorn::Platform
