/*
 * Holds the players' profiles in memory and moves them to and from the profile file. Loading
 * parses the bytes in one way after another until a reading shows no damage, and otherwise settles
 * for the one that gives the most. Saving serializes the store, reads those bytes back as a trial
 * and writes them only when the trial gives the same bytes again. Deleting a player or switching
 * the active one changes memory only, so the caller has to save; adding a player and destroying
 * the manager save by themselves.
 */
#include "game/story/ProfileManager.h"

#include "game/story/ProfileFileText.h"
#include "game/story/ProfileFileWriter.h"
#include "game/story/ProfileHost.h"
#include "game/story/ProfileStoreReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace Vorn
{

namespace
{

// A volume read from the profile: clamped to 0..1, the default when not a number.
double ProfileVolume(const std::string& text)
{
    const double value = std::strtod(text.c_str(), nullptr);
    // NaN has to be caught before the clamp: it compares false with both bounds and would pass
    // through unchanged.
    if (std::isnan(value))
        return ProfileManager::kDefaultVolume;
    return std::clamp(value, 0.0, 1.0);
}

std::string PlayersUsed(int count)
{
    return count == 0 ? "no player could be read"
                      : "the players that could be read (" + std::to_string(count) + ") are used";
}

} // namespace

ProfileManager::ProfileManager(ProfileHost* profileHost, std::string path)
    : host(profileHost), file("progress", std::move(path), kMaxFileBytes)
{
    // The teller captures this and uses host, so the host has to outlive the manager, whose
    // destructor still saves and may have a failure to report.
    if (host)
        file.SetSaveFailureTeller([this](const Platform::UserStoreFile::SaveFailure& failure)
                                  { host->ShowSaveFailure(failure); });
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
    std::string oddities;
    if (result == Platform::UserStoreFile::ReadResult::Read)
        problem = Deserialize(bytes, &oddities);
    else if (host)
    {
        host->SetMusicVolume(kDefaultVolume);
        host->SetSfxVolume(kDefaultVolume);
    }
    // The problem comes either from the failed read or from Deserialize. It goes before oddities,
    // which are told only for a file without damage.
    if (!problem.empty())
        file.KeepAside(problem, PlayersUsed(GetProfileCount()));
    else if (!oddities.empty())
        file.Tell(oddities);
}

std::string ProfileManager::Deserialize(const std::string& bytes, std::string* oddities)
{
    std::optional<ProfileStoreReader::Store> best;
    std::string units;
    for (size_t way = 0; way < ProfileFileText::kWays; ++way)
    {
        if (!ProfileFileText::Convert(bytes, way, units))
            continue;
        for (const bool foldCrLf : {false, true})
        {
            if (foldCrLf && !ProfileFileText::HasCrLf(units))
                continue;
            ProfileStoreReader reading(units, foldCrLf, host);
            ProfileStoreReader::Store& store = reading.Result();
            // Remembered here because the move below leaves store.damage in an unspecified state.
            const bool whole = store.damage.empty();
            // GivesMore is a strict comparison, so on a tie the earlier reading stays.
            if (whole || !best || store.GivesMore(*best))
                best = std::move(store);
            if (whole)
                return Use(*best, oddities);
        }
    }
    // best is set by now: way 0 applies to any bytes, and its unfolded reading is taken as the
    // first one even when it is damaged.
    return Use(*best, oddities);
}

std::string ProfileManager::Use(ProfileStoreReader::Store& store, std::string* oddities)
{
    profiles = std::move(store.profiles);
    activeUser = std::move(store.activeUser);
    if (oddities)
        *oddities = std::move(store.oddities);
    return store.damage;
}

// Being static, it can also serialize a store that was only read for a trial, as WhyNotReadBack
// does.
std::string ProfileManager::Serialize(const std::vector<std::unique_ptr<UserProfile>>& profiles,
                                      const std::wstring& activeUser)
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

std::string ProfileManager::Serialize() const
{
    return Serialize(profiles, activeUser);
}

std::string ProfileManager::WhyNotReadBack(const std::string& bytes)
{
    // Reads the units directly and without folding, which is the reading Deserialize tries first.
    ProfileStoreReader reading(bytes, false, nullptr);
    const ProfileStoreReader::Store& store = reading.Result();
    if (!store.damage.empty())
        return "it would not read back whole: " + store.damage;
    // Comparing bytes also catches a value that reads without damage but comes back changed.
    if (Serialize(store.profiles, store.activeUser) != bytes)
        return "it would read back otherwise than it is";
    return {};
}

bool ProfileManager::Save()
{
    if (file.Path().empty() || keepsFile)
        return false;
    std::string bytes = Serialize();
    // The end of the game saves again what the last change saved: it is written again only
    // when another program changed the file since.
    if (settledBytes == bytes && (!settledWritten || file.AsLastKnown()))
        return settledWritten;
    bool written = false;
    bool settles = true; // the same bytes would meet the same end
    if (bytes.empty())
        // A store without players writes no empty file: none is left.
        settles = written = file.Remove();
    else if (file.Holds(bytes.size(), kMakeRoom))
    {
        if (const std::string why = WhyNotReadBack(bytes); !why.empty())
            file.RefuseSave(why);
        else
            settles = written = file.Write(bytes);
    }
    // Bytes refused for their size or by the trial reading settle, since they would be refused
    // again. A failed write or removal does not settle, so the next Save tries once more even with
    // the same bytes.
    if (settles)
    {
        settledBytes = std::move(bytes);
        settledWritten = written;
    }
    return written;
}

bool ProfileManager::AddProfile(const std::wstring& name)
{
    if (!UserProfile::IsValidName(name))
        return false;
    profiles.push_back(std::make_unique<UserProfile>(name, true));
    activeUser = name;
    // A player made is on disk at once, whenever the game ends.
    Save();
    // True means that the player exists in memory; the result of Save is not passed on.
    return true;
}

void ProfileManager::DeleteProfile(const std::wstring& name)
{
    const auto it = std::find_if(profiles.begin(), profiles.end(),
                                 [&](const auto& p) { return p->GetName() == name; });
    if (it == profiles.end())
        return;
    if (host)
        host->ForgetKeptProgress(name);
    // The manager owns the profiles, so a pointer FindProfile gave out for this one is dead from
    // here on. Pointers to the others stay valid, because the vector moves only the owning
    // pointers.
    profiles.erase(it);
    // The first player left takes over, without the volume and host calls that SetActiveUser
    // makes.
    if (name == activeUser)
        activeUser = profiles.empty() ? std::wstring() : profiles.front()->GetName();
}

void ProfileManager::SetActiveUser(const std::wstring& name)
{
    // The host forgets before the switch and recalls after it, when the manager already gives the
    // new name as the active one.
    if (host)
        host->ForgetRememberedLevel();
    activeUser = name;
    if (const UserProfile* profile = FindProfile(name))
        ApplyVolumes(*profile);
    if (host)
        host->RecallKeptProgress();
}

void ProfileManager::ApplyVolumes(const UserProfile& profile)
{
    if (!host)
        return;
    const std::string music = profile.GetFlag("music_volume");
    // A profile without the flag leaves the current volume as it is; it does not go back to the
    // default.
    if (music != UserProfile::kNoFlag)
        host->SetMusicVolume(ProfileVolume(music));
    const std::string sound = profile.GetFlag("sound_volume");
    if (sound != UserProfile::kNoFlag)
        host->SetSfxVolume(ProfileVolume(sound));
}

UserProfile* ProfileManager::GetActiveProfile() const
{
    // Null when no profile bears the active name, which SetActiveUser does not check.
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
