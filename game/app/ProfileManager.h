#pragma once

#include "game/app/UserProfile.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ProfileHost;

// Every player profile and the active player's name, kept in the profile file "save.dat".
// Save replaces the file atomically, so a crash never leaves half a file.
class ProfileManager
{
public:
    static constexpr const char* kFileName = "save.dat";
    static constexpr double kDefaultVolume = 0.8;

    // Reads the file at filePath (a host path); host may be null.
    ProfileManager(ProfileHost* host, std::string filePath);
    // Writes the file one last time.
    ~ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // A missing file is a first start: no profiles, both volumes set to the default.
    void Load();
    // False when the file could not be written (the old file stays as it was).
    bool Save();

    // Creates a new player's profile and makes it active; refuses names that are not
    // valid profile names (false).
    bool AddProfile(const std::wstring& name);
    void DeleteProfile(const std::wstring& name);
    void SetActiveUser(const std::wstring& name);
    UserProfile* GetActiveProfile() const;
    const std::wstring& GetActiveUserName() const { return activeUser; }
    UserProfile* FindProfile(const std::wstring& name) const;
    int GetProfileCount() const { return static_cast<int>(profiles.size()); }
    std::wstring GetProfileName(int index) const;
    const std::string& FilePath() const { return filePath; }

    // The file's bytes for the current store.
    std::string Serialize() const;
    // Replaces the store by what bytes hold.
    void Deserialize(const std::string& bytes);

private:
    void ApplyVolumes(const UserProfile& profile);

    ProfileHost* host;
    std::string filePath;
    std::vector<std::unique_ptr<UserProfile>> profiles;
    std::wstring activeUser;
};

} // namespace Vorn
