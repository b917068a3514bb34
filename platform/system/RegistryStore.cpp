/*
 * Turns the raw values of a store, a type number with bytes, into numbers, text and byte arrays
 * and back. The typed reads share one helper that calls the virtual Read and compares the type;
 * the typed writes pack a value and call the virtual Write, so a store supplies only the raw
 * operations. The caller's output is changed only when the result is Ok, so a default put there
 * beforehand survives a failed read.
 */
#include "platform/system/RegistryStore.h"

namespace Vorn::Platform
{

namespace
{

RegistryResult ReadTyped(RegistryStore& store, const std::string& key, const std::string& name,
                         uint32_t type, RegistryValue& value)
{
    if (!store.Read(key, name, value))
        return RegistryResult::Missing;
    return value.type == type ? RegistryResult::Ok : RegistryResult::WrongType;
}

} // namespace

RegistryResult RegistryStore::ReadDword(const std::string& key, const std::string& name,
                                        uint32_t& out)
{
    RegistryValue value;
    RegistryResult result = ReadTyped(*this, key, name, RegistryType::Dword, value);
    // A Dword that is not four bytes long counts as WrongType. This has to come before the
    // indexing below, which reads data[0] to data[3].
    if (result == RegistryResult::Ok && value.data.size() != 4)
        result = RegistryResult::WrongType;
    // Lowest byte first: 78 56 34 12 gives 0x12345678. The top byte is made unsigned before its
    // shift, so that 0x80 or more does not land in the sign bit of an int.
    if (result == RegistryResult::Ok)
        out = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
              (static_cast<uint32_t>(value.data[3]) << 24);
    return result;
}

RegistryResult RegistryStore::ReadString(const std::string& key, const std::string& name,
                                         std::string& out)
{
    RegistryValue value;
    const RegistryResult result = ReadTyped(*this, key, name, RegistryType::String, value);
    if (result == RegistryResult::Ok)
        out.assign(value.data.begin(), value.data.end());
    return result;
}

RegistryResult RegistryStore::ReadBinary(const std::string& key, const std::string& name,
                                         std::vector<uint8_t>& out)
{
    RegistryValue value;
    const RegistryResult result = ReadTyped(*this, key, name, RegistryType::Binary, value);
    if (result == RegistryResult::Ok)
        out = value.data;
    return result;
}

bool RegistryStore::WriteDword(const std::string& key, const std::string& name, uint32_t value)
{
    // The reverse of ReadDword: 0x12345678 is stored as 78 56 34 12 whatever the processor's byte
    // order.
    return Write(key, name,
                 {RegistryType::Dword,
                  {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                   static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}});
}

bool RegistryStore::WriteString(const std::string& key, const std::string& name,
                                const std::string& value)
{
    // No zero byte is added after the text, and ReadString removes none; an empty string becomes a
    // value without bytes.
    return Write(key, name, {RegistryType::String, {value.begin(), value.end()}});
}

bool RegistryStore::WriteBinary(const std::string& key, const std::string& name,
                                const std::vector<uint8_t>& value)
{
    return Write(key, name, {RegistryType::Binary, value});
}

} // namespace Vorn::Platform
