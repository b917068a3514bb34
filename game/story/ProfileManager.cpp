#include "game/story/ProfileManager.h"

#include "game/story/ProfileFileReader.h"
#include "game/story/ProfileFileText.h"
#include "game/story/ProfileFileWriter.h"
#include "game/story/ProfileHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

namespace Vorn
{

namespace
{

// A volume read from the profile: clamped to 0..1, the default when not a number.
double ProfileVolume(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    if (std::isnan(value))
        return ProfileManager::kDefaultVolume;
    return std::clamp(value, 0.0, 1.0);
}

constexpr const char* kCutOff = "it ends inside a player's record";
constexpr const char* kDamaged = "a player's record is damaged";
constexpr const char* kStray = "it holds text outside the players' records";

// How much of a store a reading of the file gave.
struct StoreRead
{
    std::vector<std::unique_ptr<UserProfile>> profiles;
    std::wstring activeUser;
    std::string problem; // the first damage found, empty when the file read whole
    int wholeProfiles = 0;

    bool Before(const StoreRead& other) const
    {
        return std::make_tuple(wholeProfiles, profiles.size(), !activeUser.empty()) >
               std::make_tuple(other.wholeProfiles, other.profiles.size(),
                               !other.activeUser.empty());
    }
};

// Reads the whole file; after damage it goes on at the next player's record.
StoreRead ReadStore(ProfileFileReader& reader, const ProfileHost* host)
{
    StoreRead store;
    auto note = [&](const char* problem)
    {
        if (store.problem.empty())
            store.problem = problem;
    };
    for (std::string line = reader.ReadLine(); !line.empty();)
    {
        const size_t start = reader.LastLineStart();
        if (line == "active_user")
        {
            store.activeUser = reader.ReadWideLine();
            if (store.activeUser.empty())
                note(kCutOff);
            line = reader.ReadLine();
            continue;
        }
        if (line == ProfileFileReader::kProfileStart)
        {
            auto profile = std::make_unique<UserProfile>(std::wstring(), false);
            const bool whole = profile->Read(reader, host);
            if (!profile->GetName().empty())
                store.profiles.push_back(std::move(profile));
            if (whole)
            {
                ++store.wholeProfiles;
                line = reader.ReadLine();
                continue;
            }
            note(reader.AtEnd() ? kCutOff : kDamaged);
        }
        else
            note(kStray);
        line = reader.SkipToProfileAfter(start) ? ProfileFileReader::kProfileStart : "";
    }
    return store;
}

std::string PlayersUsed(int count)
{
    return count == 0 ? "no player could be read"
                      : "the players that could be read (" + std::to_string(count) + ") are used";
}

} // namespace

ProfileManager::ProfileManager(ProfileHost* profileHost, std::string path)
    : host(profileHost), file("progress", std::move(path))
{
    Load();
}

ProfileManager::~ProfileManager()
{
    Save();
}

void ProfileManager::Load()
{
    std::string bytes;
    std::string problem;
    const auto result = file.Read(bytes, problem);
    if (result == Platform::UserStoreFile::ReadResult::Read)
        problem = Deserialize(bytes);
    else if (host)
    {
        host->SetMusicVolume(kDefaultVolume);
        host->SetSfxVolume(kDefaultVolume);
    }
    if (!problem.empty())
        file.KeepAside(problem, PlayersUsed(GetProfileCount()));
}

std::string ProfileManager::Deserialize(const std::string& bytes)
{
    std::optional<StoreRead> best;
    for (const ProfileFileText::Reading& reading : ProfileFileText::Readings(bytes))
    {
        ProfileFileReader reader(reading.bytes, reading.foldCrLf);
        StoreRead store = ReadStore(reader, host);
        const bool whole = store.problem.empty();
        if (whole || !best || store.Before(*best))
            best = std::move(store);
        if (whole)
            break;
    }
    profiles = std::move(best->profiles);
    activeUser = std::move(best->activeUser);
    return best->problem;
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
    return !file.Path().empty() && file.Write(Serialize());
}

bool ProfileManager::AddProfile(const std::wstring& name)
{
    if (!UserProfile::IsValidName(name))
        return false;
    profiles.push_back(std::make_unique<UserProfile>(name, true));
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
    if (name == activeUser)
        activeUser = profiles.empty() ? std::wstring() : profiles.front()->GetName();
}

void ProfileManager::SetActiveUser(const std::wstring& name)
{
    if (host)
        host->ForgetRememberedLevel();
    activeUser = name;
    if (const UserProfile* profile = FindProfile(name))
        ApplyVolumes(*profile);
}

void ProfileManager::ApplyVolumes(const UserProfile& profile)
{
    if (!host)
        return;
    const std::string music = profile.GetFlag("music_volume");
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
    return index >= 0 && index < GetProfileCount() ? profiles[static_cast<size_t>(index)]->GetName()
                                                   : std::wstring();
}

} // namespace Vorn
