#pragma once

#include "game/lint/LintManifest.h"
#include "game/services/GameTexts.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn
{

class ImageFont;
class LintFiles;

// Checks a generated data tree against the game's rules, so that a missing or malformed file
// is a build error and never a popup at play time. Each rule is one entry of Rules(); a game
// feature with rules of its own adds its entry.
class DataLint
{
public:
    struct Rule
    {
        const char* name;
        std::function<void(DataLint&)> check;
    };

    DataLint(std::string dataFolder, const LintManifest& manifest);
    ~DataLint();

    // Runs every rule; true when none failed.
    bool Run();
    const std::vector<std::string>& Errors() const { return errors; }
    static const std::vector<Rule>& Rules();

    // For the rules.
    const LintManifest& GetManifest() const { return manifest; }
    const GameTexts& Texts() const { return texts; }
    void Fail(const std::string& message);
    // Existence with letter case folded, inside the data folder.
    bool FileExists(const std::string& path) const;
    // A picture by its extension-less path (or with its extension).
    bool PictureExists(const std::string& path) const;
    // A sound by its extension-less path.
    bool SoundExists(const std::string& path) const;
    std::vector<std::string> FilesUnder(const std::string& folder) const;
    // A picture's width and height on the screen (one cell of a strip), read once a run.
    std::pair<int, int> PictureSize(const std::string& path);
    // The labels written on a picture (its path without the extension), frame numbers aside.
    const std::vector<const LintManifest::Label*>& LabelsOf(const std::string& picture) const;
    // A font by its descriptor's path, loaded once a run, and the errors loading it gave.
    ImageFont& Font(const std::string& path);
    const std::vector<std::wstring>& FontErrors(const std::string& path);

private:
    std::string dataFolder;
    const LintManifest& manifest;
    GameTexts texts;
    std::unique_ptr<LintFiles> files; // during a run
    std::vector<std::string> errors;
    std::map<std::string, std::pair<int, int>> pictureSizes;
    std::map<std::string, std::vector<const LintManifest::Label*>> labelsByPicture;
};

} // namespace Vorn
