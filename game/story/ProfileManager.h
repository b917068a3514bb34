#pragma once

#include "game/story/ProfileStoreReader.h"
#include "game/story/UserProfile.h"
#include "platform/system/UserStoreFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn
{

class ProfileHost;

// Every player profile and the active player's name, kept in the profile file "save.dat".
// Save replaces the file atomically, so a crash never leaves half a file. Nothing a player
// made is lost silently: a file that does not read whole is kept aside (what could be read of
// it is used) and a save that fails is reported (Platform::UserStoreFile). Save writes only
// what the next start reads back whole and the same; anything else (more than the bound, a
// text the reader refuses or reads otherwise) leaves the file as it was, and is reported.
class ProfileManager
{
public:
    static constexpr const char* kFileName = "save.dat";
    static constexpr double kDefaultVolume = 0.8;
    // A larger file is not read (kept aside): a player's whole game takes some tens of
    // kilobytes.
    static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
    // What the player can do when the players' progress no longer fits the file.
    static constexpr const char* kMakeRoom =
        "delete a player you no longer need in the profiles dialog to make room";

    // Reads the file at filePath (a host path); host may be null.
    ProfileManager(ProfileHost* host, std::string filePath);
    // Writes the file one last time.
    ~ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // A missing file is a first start: no profiles, both volumes set to the default.
    void Load();
    // False when the file could not be written or would not read back (the old file stays as
    // it was; the first failure is reported, through the host when there is one). Each save of
    // other bytes tries again, and so does one after a failed write once something changed
    // where the file lies (Platform::UserStoreFile); the bytes of the last save that was
    // written or refused are not written or checked again, unless another program changed the
    // file since it was written. A store without players leaves no file.
    bool Save();
    // From now on nothing is written (a demo played over the players' file).
    void KeepFileAsItIs() { keepsFile = true; }

    // Creates a new player's profile, makes it active and saves; refuses names that are not
    // valid profile names (false).
    bool AddProfile(const std::wstring& name);
    void DeleteProfile(const std::wstring& name);
    void SetActiveUser(const std::wstring& name);
    UserProfile* GetActiveProfile() const;
    const std::wstring& GetActiveUserName() const { return activeUser; }
    UserProfile* FindProfile(const std::wstring& name) const;
    int GetProfileCount() const { return static_cast<int>(profiles.size()); }
    std::wstring GetProfileName(int index) const;
    const std::string& FilePath() const { return file.Path(); }

    // The file's bytes for the current store.
    std::string Serialize() const;
    // Replaces the store by what bytes hold, read in the first of the ways the file may have
    // been made over (ProfileFileText) that reads whole, else in the one that gives the most
    // (ProfileStoreReader). Returns the damage found (where, what, what was lost), empty when
    // the whole file was read; oddities, when given, gets the lines whose characters were
    // kept or replaced.
    std::string Deserialize(const std::string& bytes, std::string* oddities = nullptr);
    // Why bytes made by Serialize would not read back whole and the same; empty when they do.
    static std::string WhyNotReadBack(const std::string& bytes);

private:
    static std::string Serialize(const std::vector<std::unique_ptr<UserProfile>>& profiles,
                                 const std::wstring& activeUser);
    // Takes the store read; returns its damage.
    std::string Use(ProfileStoreReader::Store& store, std::string* oddities);
    void ApplyVolumes(const UserProfile& profile);

    ProfileHost* host;
    Platform::UserStoreFile file;
    // The bytes of the last save that was written or refused, and whether it was written.
    std::optional<std::string> settledBytes;
    bool settledWritten = false;
    bool keepsFile = false;
    std::vector<std::unique_ptr<UserProfile>> profiles;
    std::wstring activeUser;
};

} // namespace Vorn
