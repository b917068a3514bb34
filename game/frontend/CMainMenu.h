#pragma once

#include "game/boards/base/CBaseBoard.h"
#include "game/story/LevelNames.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonWidget;
class FrontEndHost;

// The background objects named by the board's level file ("background"), and nothing else
// of it: the front-end screens' background.
void LoadBoardBackground(CBaseBoard& board);

// The main menu: play, settings, profiles and exit buttons over the level's background, a
// greeting with the active profile's name, and the create-profile dialog forced while the
// profile store is empty.
class CMainMenu : public CBaseBoard
{
public:
    static constexpr int kPlayId = 1;
    static constexpr int kSettingsId = 2;
    static constexpr int kProfilesId = 3;
    static constexpr int kExitId = 4;
    static constexpr int kAuthorsId = 5;
    static constexpr int kGreetingText = 204;
    static constexpr int kSecondLineText = 205;
    // In place of the second line once the active player has finished the story.
    static constexpr int kStoryOverText = 206;
    static constexpr const char* kTitleComic = LevelNames::kTitleComic;
    static constexpr const char* kFinalComic = LevelNames::kFinalComic;
    CMainMenu(FrontEndHost& host, const std::string& levelPath,
              const std::vector<std::string>& playingSounds);
    // Every picture the menu uses.
    static std::vector<std::string> PicturePaths();
    ~CMainMenu() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics& graphics) override;
    void KeyDown(uint32_t key) override;
    void ButtonReleased(int id) override;

    // The greeting's first line: text 204 with the active name.
    std::wstring Greeting() const;
    // The greeting's second line: how to go on, or that the story is over and how to play
    // it again.
    std::wstring SecondLine() const;
    // The active player has reached the end of the story (play is then disabled).
    bool StoryIsOver() const;
    // Where play leads: the title comic for a new profile, and for one whose saved level is a
    // screen of the front end (the main menu, the load screen, the credits: a save damaged or
    // edited), whose level then goes to replaced; else the profile's level; empty without an
    // active profile.
    std::string PlayTarget(std::string* replaced = nullptr) const;
    ButtonWidget* Button(int id) const;

private:
    FrontEndHost& host;
    // By id - 1; made when the board is added to the widget manager.
    std::array<std::unique_ptr<ButtonWidget>, kAuthorsId> buttons;
};

} // namespace Vorn
