#include "platform/system/FileRegistryStore.h"

#include "platform/system/AtomicFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

constexpr const char* kHeader = "VornRegistry 1";
constexpr const char* kHex = "0123456789abcdef";

std::string Escape(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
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

bool ParseHex(const std::string& text, std::vector<uint8_t>& out)
{
    if (text.size() % 2 != 0)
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

FileRegistryStore::FileRegistryStore(std::string filePath) : path(std::move(filePath))
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    entries = Parse(text.str());
}

std::string FileRegistryStore::DefaultPath(const std::string& product)
{
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.config";
    else
        base = ".";
    return base + "/" + product + "/registry";
}

std::string FileRegistryStore::Serialize(const Entries& entries)
{
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [folded, entry] : entries)
    {
        out += Escape(entry.key) + '\t' + Escape(entry.name) + '\t' +
               std::to_string(entry.value.type) + '\t';
        for (const uint8_t byte : entry.value.data)
        {
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        out += '\n';
    }
    return out;
}

MemoryRegistryStore::Entries FileRegistryStore::Parse(const std::string& text)
{
    Entries result;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return result;
    while (std::getline(in, line))
    {
        std::string fields[4];
        size_t start = 0;
        int count = 0;
        for (; count < 4; ++count)
        {
            const size_t tab = count < 3 ? line.find('\t', start) : std::string::npos;
            if (count < 3 && tab == std::string::npos)
                break;
            fields[count] = line.substr(start, tab == std::string::npos ? tab : tab - start);
            start = tab + 1;
        }
        Entry entry;
        char* end = nullptr;
        const unsigned long type = std::strtoul(fields[2].c_str(), &end, 10);
        if (count < 4 || fields[2].empty() || *end != '\0' || type > 0xFFFFFFFFul ||
            !Unescape(fields[0], entry.key) || !Unescape(fields[1], entry.name) ||
            !ParseHex(fields[3], entry.value.data))
            continue;
        entry.value.type = static_cast<uint32_t>(type);
        result[Fold(entry.key, entry.name)] = entry;
    }
    return result;
}

bool FileRegistryStore::Save()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path() && !fs::exists(target.parent_path(), ec))
    {
        fs::create_directories(target.parent_path(), ec);
        fs::permissions(target.parent_path(), fs::perms::owner_all, ec);
    }
    return WriteFileAtomically(target, Serialize(entries));
}

bool FileRegistryStore::Write(const std::string& key, const std::string& name,
                              const RegistryValue& value)
{
    const Entries before = entries;
    MemoryRegistryStore::Write(key, name, value);
    if (Save())
        return true;
    entries = before;
    return false;
}

bool FileRegistryStore::Delete(const std::string& key, const std::string& name)
{
    const Entries before = entries;
    if (!MemoryRegistryStore::Delete(key, name))
        return false;
    if (Save())
        return true;
    entries = before;
    return false;
}

} // namespace Vorn::Platform
