#pragma once

#include "game/story/KeptProgress.h"
#include "platform/system/UserStoreFile.h"

#include <map>
#include <optional>
#include <string>

namespace Vorn
{

// The side file beside the profile file ("kept.dat") that keeps each player's find-list finds,
// placed mini-game pieces and a found-item box cut short from one end of the game to the next
// start. It is replaced
// atomically and never past its bound; a file that does not read whole is kept aside and costs
// only what it kept (one line).
class KeptProgressFile
{
public:
    static constexpr const char* kFileName = "kept.dat";
    // A player's progress on one board takes some hundred bytes.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    using Players = std::map<std::wstring, KeptProgress>;

    // filePath: a host path (empty: nothing is read or saved).
    explicit KeptProgressFile(std::string filePath);

    // Reads the file; a missing one keeps nothing.
    void Load();
    // False when the file was not written (reported once).
    bool Save();

    // The player's progress, taken out of the file's store (it is used once).
    std::optional<KeptProgress> Take(const std::wstring& player);
    // Keeps the player's progress (forgets it when it holds nothing).
    void Keep(const std::wstring& player, const KeptProgress& progress);
    // Forgets every player not named.
    void KeepOnly(const std::vector<std::wstring>& players);
    // The player's progress becomes the remembered level, find list and pieces (Take) when it
    // is of the player's current level; its found-item box becomes the remembered one whatever
    // the level.
    void Recall(const std::wstring& player, const std::string& currentLevel);
    // Keeps the remembered level, find list, pieces and found-item box as the player's.
    void KeepRemembered(const std::wstring& player);

    // The file's bytes for the players (a value with a line break is left out with its board).
    static std::string Serialize(const Players& players);
    // The players the bytes hold; empty with problem set when they do not read whole. A player
    // listed more than once is read from the last block (the one written last); note, when
    // given, then names them.
    static Players Deserialize(const std::string& bytes, std::string& problem,
                               std::string* note = nullptr);

private:
    Platform::UserStoreFile file;
    Players players;
};

} // namespace Vorn
