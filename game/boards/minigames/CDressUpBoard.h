#pragma once

#include "game/boards/minigames/CTrayBoard.h"
#include "game/story/LevelNames.h"

#include <string>
#include <vector>

namespace Vorn
{

// Dressing the hero up (the Mexican or the Texan disguise): the tray's icons go onto the
// outlines of the clothes, drawn above everything until filled; one piece is worn from the
// start. When the nine others are on, the board says so and leaves for "next_level".
class CDressUpBoard : public CTrayBoard
{
public:
    static constexpr int kSkipButton = 3;
    static constexpr int kHintButton = 4;
    static constexpr int kRulesText = 5503;
    static constexpr int kMexicanDoneText = 4954;
    static constexpr int kTexanDoneText = 4955;
    static constexpr int kMexicanNote = 6001;
    static constexpr int kTexanNote = 6032;
    static constexpr int kOutlinesToFill = 9;
    static constexpr float kDoneTextTime = 3.5f;
    static constexpr float kFinishTime = 5.0f;
    static constexpr const char* kMexicanFolder = "images/levels/level_3_mexican_dress_up";
    static constexpr const char* kTexanFolder = "images/levels/level_12_texas_dress_up";
    static constexpr const char* kMexicanLevel = LevelNames::kMexicanDressUp;
    static constexpr const char* kTexanLevel = LevelNames::kTexasDressUp;

    CDressUpBoard(const std::string& levelPath, const std::vector<std::string>& playingSounds);
    // The icons of the Mexican or the Texan tray, in tray order.
    static std::vector<std::string> IconPaths(bool mexican);
    ~CDressUpBoard() override;

    void Update() override;
    void Draw(Graphics& graphics) override;
    // The Texan level's zone changes, note and worn outfit, then the switch to "next_level".
    void Finish() override;

protected:
    bool TrayWon() const override { return solved || tray.IsSolved(); }

private:
    void ReadLevelFile();
    void BuildTray();
    // The piece worn from the start.
    void PutOnFirstPiece();
    void DrawContours(Graphics& graphics);
    // The done text and the switch on the next update.
    void Skip() override;

    std::string imagesPath;
    // By the skip button (play solves the tray).
    bool solved = false;
};

} // namespace Vorn
