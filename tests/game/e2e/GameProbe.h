#pragma once

#include <string>
#include <vector>

namespace Vorn
{
class CGameApp;
class UserProfile;
} // namespace Vorn

namespace VornTest
{

// Reads the running game's state for the end-to-end tests. Test-only: the game knows
// nothing of it. Each game feature adds the views its scenario steps need.
class GameProbe
{
public:
    struct BoardObject
    {
        std::string name;
        int queue = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int HitX() const { return x + width / 2; }
        int HitY() const { return y + height / 2; }
    };
    struct Zone
    {
        std::string name;
        std::string target;
        int x = 0, y = 0, width = 0, height = 0;
        bool enabled = true;
    };
    struct SoundLoad
    {
        std::string name;
        bool loaded = false;
    };

    explicit GameProbe(const Vorn::CGameApp& app) : app(app) {}

    // The current board's level path ("" without a board) and its "level_type" text.
    std::string LevelPath() const;
    std::string BoardKind() const;
    std::vector<std::string> LevelHistory() const;
    std::vector<int> OpenDialogIds() const;
    std::vector<BoardObject> BoardObjects() const;
    const BoardObject* FindObject(const std::string& name) const;
    std::vector<Zone> Zones() const;
    const Vorn::UserProfile* ActiveProfile() const;
    std::vector<std::string> Inventory() const;
    std::vector<SoundLoad> SoundLoads() const;
    int LoadedPictures() const;
    int MissingPictures() const;
    bool LoadingDone() const;

private:
    const Vorn::CGameApp& app;
    mutable std::vector<BoardObject> objects; // for FindObject
};

} // namespace VornTest
