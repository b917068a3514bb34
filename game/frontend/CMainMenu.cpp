/*
 * Runs the main menu: it builds the buttons from a table, greets the active player and sends
 * presses to the story, the dialogs or shutdown. The player's saved level steers much of this, as
 * it decides where play continues, whether the play button is enabled and which second line is
 * shown. The buttons exist only after AddedToManager, so code that may run earlier checks for
 * null. Update also keeps the new-profile dialog up while there are no profiles.
 */
#include "game/frontend/CMainMenu.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/frontend/CCreateUserDialog.h"
#include "game/frontend/COptionsDialog.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/frontend/FrontEndHost.h"
#include "game/frontend/FrontEndWidgets.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameTextFormat.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/SamePath.h"
#include "game/story/LevelType.h"
#include "game/story/ProfileManager.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

namespace Vorn
{

namespace
{

// The screens around the story, which a player's progress never names.
bool IsFrontEndScreen(LevelType type)
{
    return type == LevelType::MainMenu || type == LevelType::LoadScreen ||
           type == LevelType::Credits;
}

struct ButtonPlace
{
    // Ids run from 1 without gaps, because a button is stored at index id - 1.
    int id;
    const char* pictures;
    bool states; // has its own over and pressed pictures
    int x, y;
};

// In the order the buttons are made.
constexpr ButtonPlace kButtons[] = {
    {CMainMenu::kPlayId, "images/interface/main_menu/button_play", true, 209, 515},
    {CMainMenu::kSettingsId, "images/interface/main_menu/button_settings", true, 440, 503},
    {CMainMenu::kProfilesId, "images/interface/main_menu/button_profiles", false, 253, 430},
    {CMainMenu::kExitId, "images/interface/main_menu/button_exit", true, 330, 600},
    {CMainMenu::kAuthorsId, "images/interface/main_menu/button_authors", true, 440, 503},
};

} // namespace

std::vector<std::string> CMainMenu::PicturePaths()
{
    // Only the play button has a disabled picture, and this line relies on it being first in the
    // table.
    std::vector<std::string> paths = {DisabledPicture(kButtons[0].pictures)};
    for (const ButtonPlace& place : kButtons)
        if (place.states)
            AddButtonPictures(paths, {place.pictures});
        else
            paths.push_back(place.pictures);
    return paths;
}

// Reads the level's XML file and hands its background attribute to the board. If the file does not
// parse or has no such attribute, the board is left as it was.
void LoadBoardBackground(CBaseBoard& board)
{
    if (const auto root = ParseXmlFile(board.GetLevelPath()))
        if (const XmlAttribute* background = root->FindAttribute("background"))
            board.ReadBackgroundObjects(background->value);
}

CMainMenu::CMainMenu(FrontEndHost& host, const std::string& levelPath,
                     const std::vector<std::string>& playingSounds)
    : CBaseBoard(levelPath, playingSounds, false), host(host)
{
    LoadBoardBackground(*this);
}

CMainMenu::~CMainMenu() = default;

ButtonWidget* CMainMenu::Button(int id) const
{
    // Gives null for an id outside the table, and also for a valid one before the buttons are
    // made.
    return id >= kPlayId && id <= kAuthorsId ? buttons[size_t(id - 1)].get() : nullptr;
}

void CMainMenu::AddedToManager(WidgetManager* newManager)
{
    CBaseBoard::AddedToManager(newManager);
    for (const ButtonPlace& place : kButtons)
    {
        auto button = std::make_unique<ButtonWidget>(place.id, this);
        if (place.states)
            DressButton(*button, host, place.pictures);
        else
        {
            // The profiles button uses one picture for all three states; Draw shows the pointer
            // over it by changing the text colour instead.
            Image* picture = host.GetImage(place.pictures, true);
            button->normalImage = button->overImage = button->downImage = picture;
            button->Resize(0, 0, PictureWidth(picture), PictureHeight(picture));
        }
        if (place.id == kPlayId)
            DressDisabled(*button, host, place.pictures);
        PlaceWidget(*button, place.x, place.y);
        newManager->AddWidget(button.get());
        // Moving the unique_ptr leaves the widget at the same address, so the pointer just given
        // to the manager stays good.
        buttons[size_t(place.id - 1)] = std::move(button);
    }
    // This button has the same place as the settings button, 440, 503, so hiding it leaves only
    // settings visible there.
    Button(kAuthorsId)->SetVisible(false);
}

void CMainMenu::RemovedFromManager(WidgetManager* oldManager)
{
    CBaseBoard::RemovedFromManager(oldManager);
    // The buttons leave the manager but stay owned by the board.
    for (const auto& button : buttons)
        if (button)
            oldManager->RemoveWidget(button.get());
}

void CMainMenu::Update()
{
    CBaseBoard::Update();
    MarkDirty();
    if (!host.IsActive() || IsPaused())
        return;
    ProfileManager& profiles = host.Profiles();
    // Looking for an open dialog first keeps this from opening another one on every update.
    if (profiles.GetProfileCount() == 0 && !host.FindGameDialog(CDialog::kCreateUserDialog))
        CCreateUserDialog::Open(host);
    ButtonWidget* play = Button(kPlayId);
    // Set anew on each update, so switching to another profile enables or disables play without
    // any further call.
    if (profiles.GetActiveProfile() && play)
        play->SetDisabled(StoryIsOver());
}

bool CMainMenu::StoryIsOver() const
{
    const UserProfile* profile = host.Profiles().GetActiveProfile();
    // The story counts as over once the saved level is the final comic; without an active profile
    // it does not.
    return profile && SamePath(profile->GetCurrentLevel(), kFinalComic);
}

std::wstring CMainMenu::SecondLine() const
{
    return host.GetText(StoryIsOver() ? kStoryOverText : kSecondLineText);
}

std::wstring CMainMenu::Greeting() const
{
    return FormatTextWithString(host.GetText(kGreetingText), host.Profiles().GetActiveUserName());
}

void CMainMenu::Draw(Graphics& graphics)
{
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.FillRectangle(0, 0, FrontEndHost::kScreenWidth, FrontEndHost::kScreenHeight);
    CBaseBoard::Draw(graphics);
    Font* font = host.SimpleFont();
    const ButtonWidget* profilesButton = Button(kProfilesId);
    // Both lines are centred on the profiles button, so nothing can be placed until it exists.
    if (!font || !profilesButton)
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(profilesButton->isOver ? Color(223, 80, 70) : Color(250, 232, 184));
    const int centre = profilesButton->x + profilesButton->width / 2;
    const std::wstring first = Greeting();
    graphics.DrawText(first, centre - font->MeasureText(first) / 2, 455);
    const std::wstring second = SecondLine();
    graphics.DrawText(second, centre - font->MeasureText(second) / 2, 475);
}

// Picks the level that play leads to: empty without an active profile, the title comic for a new
// player, otherwise the saved level. A saved menu, load or credits screen is turned into the title
// comic, and only then is the old name written to replaced.
std::string CMainMenu::PlayTarget(std::string* replaced) const
{
    const UserProfile* profile = host.Profiles().GetActiveProfile();
    if (!profile)
        return {};
    const std::string& level = profile->GetCurrentLevel();
    // This test comes before ReadLevelType, so the marker for no level is never read as a level
    // path.
    if (level == UserProfile::kNoLevel)
        return kTitleComic;
    if (!IsFrontEndScreen(ReadLevelType(level)))
        return level;
    if (replaced)
        *replaced = level;
    return kTitleComic;
}

void CMainMenu::ButtonReleased(int id)
{
    CBaseBoard::ButtonReleased(id);
    switch (id)
    {
    case kExitId:
        host.RequestShutdown();
        break;
    case kPlayId:
    {
        // Without an active profile there is nothing to continue.
        std::string replaced;
        const std::string target = PlayTarget(&replaced);
        // A name here means the saved level was passed over. The level names are converted from
        // Cp1251 and the user name from wide text, so the whole message is UTF-8.
        if (!replaced.empty())
            Platform::WarningOutput::Write(
                "the saved level " + Platform::Cp1251ToUtf8(replaced) + " of " +
                Platform::WideToUtf8(host.Profiles().GetActiveUserName()) +
                " is a screen of the menus, not a place of the story: play goes on at the "
                "story's first scene, " +
                Platform::Cp1251ToUtf8(target));
        // An empty target means that no profile is active, and the press then does nothing more.
        if (!target.empty())
            host.ChangeLevel(target);
        break;
    }
    case kProfilesId:
        CUserManagerDialog::Open(host);
        break;
    case kSettingsId:
        COptionsDialog::Open(host);
        break;
    default:
        break;
    }
}

void CMainMenu::KeyDown(uint32_t key)
{
    // When an automatic start level is set, any key works as the play button; the level still
    // comes from PlayTarget, not from that setting.
    if (!gAutoStartLevel.empty())
        ButtonReleased(kPlayId);
}

} // namespace Vorn
