#include "framework/app/VornAppBase.h"

#include "framework/core/Strings.h"
#include "framework/resources/PakFile.h"
#include "platform/system/FileRegistryStore.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Vorn
{

namespace
{

using namespace Platform;

} // namespace

// ---------------------------------------------------------------------------
// Registry settings

void VornAppBase::SetRegistryStore(std::unique_ptr<Platform::RegistryStore> store)
{
    registryStore = std::move(store);
}

Platform::RegistryStore& VornAppBase::GetRegistryStore()
{
    if (!registryStore)
        registryStore =
            std::make_unique<FileRegistryStore>(FileRegistryStore::DefaultPath(productName));
    return *registryStore;
}

std::string VornAppBase::RegistryKeyPath() const
{
    if (registryKey.empty())
        return {};
    std::string path = "SOFTWARE\\" + registryKey;
    if (path.back() == '\\' || path.back() == '/')
        path.pop_back();
    return path;
}

void VornAppBase::SplitRegistryName(const std::string& name, std::string& key,
                                    std::string& value) const
{
    key = RegistryKeyPath();
    value = name;
    const size_t slash = name.rfind('\\');
    if (slash != std::string::npos)
    {
        key.append("\\").append(name, 0, slash);
        value = name.substr(slash + 1);
    }
}

bool VornAppBase::WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data,
                                     uint32_t size)
{
    if (registryKey.empty())
        return false;
    const bool demo = OnDemoThread();
    if (playing && demo)
        return closedByUser || demoRecorder->ReplayRegistryWrite();
    std::string key, value;
    SplitRegistryName(name, key, value);
    RegistryValue stored{type, std::vector<uint8_t>(data, data + size)};
    const bool ok = GetRegistryStore().Write(key, value, stored);
    if (recording && demo)
        demoRecorder->RecordRegistryWrite(ok);
    return ok;
}

bool VornAppBase::WriteRegistryString(const std::string& name, const std::string& text)
{
    return WriteRegistryValue(name, RegistryType::String,
                              reinterpret_cast<const uint8_t*>(text.data()),
                              static_cast<uint32_t>(text.size()));
}

bool VornAppBase::WriteRegistryInt(const std::string& name, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t data[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                             static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return WriteRegistryValue(name, RegistryType::Dword, data, 4);
}

bool VornAppBase::WriteRegistryBool(const std::string& name, bool value)
{
    return WriteRegistryInt(name, value ? 1 : 0);
}

bool VornAppBase::ReadRegistryValue(const std::string& name, uint32_t& type, uint8_t* data,
                                    uint32_t& size)
{
    if (registryKey.empty())
        return false;
    const bool demo = OnDemoThread();
    if (playing && demo)
        return !closedByUser && demoRecorder->ReplayRegistryRead(type, data, size);
    std::string key, value;
    SplitRegistryName(name, key, value);
    RegistryValue stored;
    if (!GetRegistryStore().Read(key, value, stored) || stored.data.size() > size)
    {
        if (recording && demo)
            demoRecorder->RecordRegistryRead(false, 0, nullptr, 0);
        return false;
    }
    type = stored.type;
    size = static_cast<uint32_t>(stored.data.size());
    std::copy(stored.data.begin(), stored.data.end(), data);
    if (recording && demo)
        demoRecorder->RecordRegistryRead(true, type, data, size);
    return true;
}

bool VornAppBase::ReadRegistryInt(const std::string& name, int32_t& value)
{
    uint8_t data[4] = {};
    uint32_t size = 4;
    uint32_t type = 0;
    if (!ReadRegistryValue(name, type, data, size) || type != RegistryType::Dword)
        return false;
    value = static_cast<int32_t>(data[0] | (data[1] << 8) | (data[2] << 16) |
                                 (static_cast<uint32_t>(data[3]) << 24));
    return true;
}

bool VornAppBase::ReadRegistryBool(const std::string& name, bool& value)
{
    int32_t number = 0;
    if (!ReadRegistryInt(name, number))
        return false;
    value = number != 0;
    return true;
}

void VornAppBase::DeleteRegistryValue(const std::wstring& name)
{
    if (registryKey.empty())
        return;
    std::string key, value;
    SplitRegistryName(NarrowString(name), key, value);
    GetRegistryStore().Delete(key, value);
}

void VornAppBase::SaveSettings()
{
    const RegistryStore::Changes changes(GetRegistryStore());
    WriteRegistryInt("MusicVolume", static_cast<int32_t>(musicVolume * 100));
    WriteRegistryInt("SfxVolume", static_cast<int32_t>(sfxVolume * 100));
    WriteRegistryInt("Muted", muteCount - autoMuteCount > 0 ? 1 : 0);
    WriteRegistryInt("ScreenMode", windowed ? 0 : 1);
    WriteRegistryInt("PreferredX", preferredX);
    WriteRegistryInt("PreferredY", preferredY);
    WriteRegistryInt("CustomCursors", customCursors ? 1 : 0);
    WriteRegistryInt("InProgress", 0);
    WriteRegistryBool("WaitForVSync", waitForVSync);
}

void VornAppBase::LoadSettings()
{
    settingsLoaded = true;
    registryKey = NarrowString(LookupText("RegistryKey", WidenString(registryKey)));
    if (registryKey.empty())
        return;
    int32_t value = 0;
    // Values from the store are brought into range: volumes 0..1, mute count 0 or 1.
    if (ReadRegistryInt("MusicVolume", value))
        musicVolume = std::clamp(value / 100.0, 0.0, 1.0);
    if (ReadRegistryInt("SfxVolume", value))
        sfxVolume = std::clamp(value / 100.0, 0.0, 1.0);
    if (ReadRegistryInt("Muted", value))
        muteCount = value > 0 ? 1 : 0;
    if (ReadRegistryInt("ScreenMode", value))
        windowed = value == 0;
    if (ReadRegistryInt("PreferredX", value))
        preferredX = value;
    if (ReadRegistryInt("PreferredY", value))
        preferredY = value;
    if (ReadRegistryInt("CustomCursors", value))
        EnableCustomCursors(value != 0);
    bool flag = false;
    if (ReadRegistryBool("WaitForVSync", flag))
        waitForVSync = flag;
    if (ReadRegistryInt("InProgress", value))
        previousRunEndedNormally = value == 0;
    if (!IsScreenSaver())
        WriteRegistryInt("InProgress", 1);
    LoadCrashReportServer();
}

bool VornAppBase::ReadFileToBuffer(const std::string& path, Buffer& buffer)
{
    PakFileHandle* file = PakOpen(path);
    if (!file)
        return false;
    PakSeek(file, 0, SEEK_END);
    const long size = PakTell(file);
    PakSeek(file, 0, SEEK_SET);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    const size_t read = bytes.empty() ? 0 : PakRead(bytes.data(), 1, bytes.size(), file);
    PakClose(file);
    if (size < 0 || read != bytes.size())
        return false;
    buffer.Reset();
    buffer.Assign(bytes.data(), bytes.size());
    return true;
}

bool VornAppBase::FileExists(const std::string& path)
{
    const bool demo = OnDemoThread();
    if (playing && demo)
        return closedByUser || demoRecorder->ReplayFileExists();
    PakFileHandle* file = PakOpen(path);
    if (recording && demo)
        demoRecorder->RecordFileExists(file != nullptr);
    if (!file)
        return false;
    PakClose(file);
    return true;
}

double VornAppBase::GetLoadingProgress()
{
    if (loadingNoticed)
        return 1.0;
    if (!loadingStarted || loadingTotal == 0)
        return 0.0;
    return std::min(static_cast<double>(loadingDoneCount) / loadingTotal, 1.0);
}

} // namespace Vorn
