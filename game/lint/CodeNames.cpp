#include "game/lint/CodeNames.h"

#include "game/app/AnimatedCursors.h"
#include "game/app/CGameApp.h"
#include "game/app/COptionsDialog.h"
#include "game/app/CUserManagerDialog.h"
#include "game/app/HudBar.h"
#include "game/boards/CComicsBoard.h"
#include "game/boards/CCreditsBoard.h"
#include "game/boards/CDrawableObject.h"
#include "game/boards/CFrameComicsBoard.h"
#include "game/boards/CInGameDialog.h"
#include "game/boards/CLoadScreen.h"
#include "game/boards/CMainMenu.h"
#include "game/boards/ComicsPhrase.h"

namespace Vorn
{

std::vector<std::string> CodeNames::Levels()
{
    std::vector<std::string> levels = {CGameApp::kLoadScreenLevel, CGameApp::kMainMenuLevel,
                                       COptionsDialog::kCreditsLevel, CMainMenu::kTitleComic};
    for (const std::string& scene : CComicsBoard::SceneLevels())
        levels.push_back(scene);
    return levels;
}

std::vector<std::string> CodeNames::Pictures()
{
    std::vector<std::string> pictures = AnimatedCursors::PicturePaths();
    pictures.push_back(CDrawableObject::kEmitterPlaceholder);
    pictures.push_back(ComicsPhrase::kPanelImage);
    pictures.push_back(ComicsPhrase::kIconBackImage);
    for (const char* bar : {kHudLinePictures, kHudTextBackPictures})
        for (const char* part : {"left", "middle", "right"})
            pictures.push_back(std::string(bar) + part);
    for (const auto& front : {CLoadScreen::PicturePaths(), CMainMenu::PicturePaths(),
                              CUserManagerDialog::PicturePaths(), COptionsDialog::PicturePaths(),
                              CFrameComicsBoard::PicturePaths()})
        pictures.insert(pictures.end(), front.begin(), front.end());
    for (const char* closeUp : {CInGameDialog::kCloseUpForm, CInGameDialog::kCloseButton,
                                CInGameDialog::kCloseButtonOver, CInGameDialog::kCloseButtonDown})
        pictures.push_back(closeUp);
    return pictures;
}

std::vector<std::string> CodeNames::Sounds()
{
    return {CGameApp::kFoundItemSound, CBaseBoard::kClickSound, CBaseBoard::kHoverSound,
            CInGameDialog::kGameClickSound, CComicsBoard::kClickSound};
}

std::vector<std::string> CodeNames::Fonts()
{
    return CGameApp::FontPaths();
}

std::vector<int> CodeNames::TextIds()
{
    return {-1, 204, 205, 210, 211, 212, 220, 221, 222, 224, 230};
}

std::vector<std::string> CodeNames::Animations()
{
    return {CDrawableObject::kCollectAnimation};
}

std::vector<CodeNames::Format> CodeNames::Formats()
{
    return {{204, "s"}, {210, "s"}, {1207, "i"}, {1691, "i"}, {4901, "i"}};
}

} // namespace Vorn
