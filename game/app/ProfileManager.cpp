/*
 * Keeps the players' profiles and the name of the active one, and moves them to and from one file.
 * The constructor loads and the destructor saves; in between, changes reach the disk when Save is
 * called. The active player is stored as a name and looked up on each request, so it may match no
 * profile. The list owns the profiles, and pointers to them last until the profile is deleted or
 * Deserialize replaces the list.
 */
#include "game/app/ProfileManager.h"

#include "game/app/ProfileFileReader.h"
#include "game/app/ProfileFileWriter.h"
#include "game/app/ProfileHost.h"
#include "platform/system/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace Vorn
{

namespace
{

// A volume read from the profile: clamped to 0..1, the default when not a number.
double ProfileVolume(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    // Tested before the clamp, which would let a NaN through. Text that does not start with a
    // number has already become 0, and "1.5" is clamped to 1.
    if (std::isnan(value))
        return ProfileManager::kDefaultVolume;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

ProfileManager::ProfileManager(ProfileHost* profileHost, std::string path)
    : host(profileHost), filePath(std::move(path))
{
    Load();
}

ProfileManager::~ProfileManager()
{
    Save();
}

void ProfileManager::Load()
{
    std::ifstream in(filePath, std::ios::binary);
    // A file that cannot be opened counts as a first run: no profiles, and the default volumes if
    // there is a host.
    if (!in)
    {
        if (host)
        {
            host->SetMusicVolume(kDefaultVolume);
            host->SetSfxVolume(kDefaultVolume);
        }
        return;
    }
    Deserialize(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void ProfileManager::Deserialize(const std::string& bytes)
{
    profiles.clear();
    activeUser.clear();
    ProfileFileReader reader(bytes);
    // The end of the file reads as an empty line, so the first empty line ends the loop. Lines
    // that match neither keyword are skipped.
    for (std::string line = reader.ReadLine(); !line.empty(); line = reader.ReadLine())
    {
        if (line == "active_user")
            activeUser = reader.ReadWideLine();
        else if (line == "start_user_info")
        {
            auto profile = std::make_unique<UserProfile>(std::wstring(), false);
            // Takes its lines from the same reader, so the loop carries on where the profile
            // stopped reading.
            profile->Read(reader, host);
            if (!profile->GetName().empty()) // cut off by the end of the file
                profiles.push_back(std::move(profile));
        }
    }
}

std::string ProfileManager::Serialize() const
{
    ProfileFileWriter writer;
    // No line may be empty: without an active player the two lines are left out.
    if (!activeUser.empty())
    {
        writer.WriteLine("active_user");
        writer.WriteWideLine(activeUser);
    }
    for (const auto& profile : profiles)
        profile->Write(writer);
    return writer.Bytes();
}

bool ProfileManager::Save()
{
    // With an empty path the profiles live in memory alone.
    if (filePath.empty())
        return false;
    const std::filesystem::path path(filePath);
    std::error_code error;
    // The error code overload does not throw; if the folder could not be made, the write below
    // reports it through its result.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    return Platform::WriteFileAtomically(path, Serialize());
}

bool ProfileManager::AddProfile(const std::wstring& name)
{
    if (!UserProfile::IsValidName(name))
        return false;
    profiles.push_back(std::make_unique<UserProfile>(name, true));
    // Set directly and not through SetActiveUser, so the host's volumes and remembered level stay
    // as they are.
    activeUser = name;
    return true;
}

void ProfileManager::DeleteProfile(const std::wstring& name)
{
    const auto it = std::find_if(profiles.begin(), profiles.end(),
                                 [&](const auto& p) { return p->GetName() == name; });
    if (it == profiles.end())
        return;
    profiles.erase(it);
    // The first remaining profile takes over: with A, B and C and B active, deleting B makes A
    // active. Deleting an inactive player leaves the active one alone.
    if (name == activeUser)
        activeUser = profiles.empty() ? std::wstring() : profiles.front()->GetName();
}

void ProfileManager::SetActiveUser(const std::wstring& name)
{
    if (host)
        host->ForgetRememberedLevel();
    // Stored even when no profile has this name; GetActiveProfile then returns null and the
    // volumes are left unchanged.
    activeUser = name;
    if (const UserProfile* profile = FindProfile(name))
        ApplyVolumes(*profile);
}

void ProfileManager::ApplyVolumes(const UserProfile& profile)
{
    if (!host)
        return;
    const std::string music = profile.GetFlag("music_volume");
    // A profile without the flag leaves the host's present volume in place.
    if (music != UserProfile::kNoFlag)
        host->SetMusicVolume(ProfileVolume(music));
    const std::string sound = profile.GetFlag("sound_volume");
    if (sound != UserProfile::kNoFlag)
        host->SetSfxVolume(ProfileVolume(sound));
}

UserProfile* ProfileManager::GetActiveProfile() const
{
    return FindProfile(activeUser);
}

UserProfile* ProfileManager::FindProfile(const std::wstring& name) const
{
    for (const auto& profile : profiles)
        if (profile->GetName() == name)
            return profile.get();
    return nullptr;
}

std::wstring ProfileManager::GetProfileName(int index) const
{
    // Checked while still signed, since -1 would become a huge index after the cast.
    return index >= 0 && index < GetProfileCount() ? profiles[static_cast<size_t>(index)]->GetName()
                                                   : std::wstring();
}

} // namespace Vorn
