/*
 * Collects the names that the code itself uses for data, so that the rules in DataLint.cpp can
 * check them against the files and texts. The lists are put together from constants and
 * PicturePaths, SoundPaths or TextIds tables of the boards and dialogs, so a name changed there
 * changes here too. CodeNamesExist looks up the levels, pictures, sounds, fonts and text ids,
 * AnimationsLoad loads the animations, and TextsFit reads the formats and the texts before a
 * number. Each call builds its list anew and no state is kept. The order of a list sets only the
 * order of the messages.
 */
#include "game/lint/CodeNames.h"

#include "game/app/CGameApp.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/comics/CComicsBoard.h"
#include "game/boards/comics/CFrameComicsBoard.h"
#include "game/boards/comics/ComicsPhrase.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"
#include "game/boards/minigames/CComparePalmatogramBoard.h"
#include "game/boards/minigames/CDecodingRecordsBoard.h"
#include "game/boards/minigames/CDressUpBoard.h"
#include "game/boards/minigames/CGluePhotoBoard.h"
#include "game/boards/minigames/CLaserLockBoard.h"
#include "game/boards/minigames/CLownMowerBoard.h"
#include "game/boards/minigames/CPuzzleBoard.h"
#include "game/boards/minigames/CShootingBoard.h"
#include "game/boards/minigames/CSortOfGoafBoard.h"
#include "game/boards/minigames/CSuitcaseBoard.h"
#include "game/boards/minigames/ItemTray.h"
#include "game/boards/minigames/MiniGameFrame.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/dialogs/CCrowBarGameDialog.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/dialogs/CRepairLownMower.h"
#include "game/frontend/CCreditsBoard.h"
#include "game/frontend/CLoadScreen.h"
#include "game/frontend/CMainMenu.h"
#include "game/frontend/COptionsDialog.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/services/AnimatedCursors.h"
#include "game/services/HudBar.h"

namespace Vorn
{

std::vector<std::string> CodeNames::Levels()
{
    // The fixed levels are entered by constant; the comic scenes come from the board's own list,
    // so a scene added to SceneLevels is checked without a change here. FileExists later takes
    // these paths as they stand, so they need their full file name.
    std::vector<std::string> levels = {CGameApp::kLoadScreenLevel,    CGameApp::kMainMenuLevel,
                                       COptionsDialog::kCreditsLevel, CMainMenu::kTitleComic,
                                       CDressUpBoard::kMexicanLevel,  CDressUpBoard::kTexanLevel};
    for (const std::string& scene : CComicsBoard::SceneLevels())
        levels.push_back(scene);
    return levels;
}

std::vector<std::string> CodeNames::Pictures()
{
    // The cursor pictures start the list and the rest is appended. A picture may be given without
    // its extension, because DataLint::PictureExists tries the known ones. A name entered twice
    // does no harm beyond a second message when it is missing.
    std::vector<std::string> pictures = AnimatedCursors::PicturePaths();
    pictures.push_back(CDrawableObject::kEmitterPlaceholder);
    pictures.push_back(ComicsPhrase::kPanelImage);
    pictures.push_back(ComicsPhrase::kIconBackImage);
    // The part is joined straight to the bar's prefix with no separator between them, so the
    // prefix constant must already hold whatever stands before "left", "middle" and "right". Two
    // bars with three parts give six pictures.
    for (const char* bar : {kHudLinePictures, kHudTextBackPictures})
        for (const char* part : {"left", "middle", "right"})
            pictures.push_back(std::string(bar) + part);
    // The lists are returned by value, and the braced list keeps them alive until the loop ends,
    // so binding by reference is sound. The elements must all have one type, here a vector of
    // strings, for the braced list to be deduced.
    for (const auto& front : {CLoadScreen::PicturePaths(), CMainMenu::PicturePaths(),
                              CUserManagerDialog::PicturePaths(), COptionsDialog::PicturePaths(),
                              CFrameComicsBoard::PicturePaths(), CSortOfGoafBoard::PicturePaths(),
                              CDecodingRecordsBoard::PicturePaths()})
        pictures.insert(pictures.end(), front.begin(), front.end());
    for (const char* closeUp : {CInGameDialog::kCloseUpForm, CInGameDialog::kCloseButton,
                                CInGameDialog::kCloseButtonOver, CInGameDialog::kCloseButtonDown})
        pictures.push_back(closeUp);
    for (const auto& dialog : {CCrowBarGameDialog::PicturePaths(), CRepairLownMower::PicturePaths(),
                               CCpcDialog::PicturePaths()})
        pictures.insert(pictures.end(), dialog.begin(), dialog.end());
    // Single constants are wrapped in a vector so that they fit among the lists returned by the
    // other boards. CDressUpBoard::IconPaths is asked with both true and false, since one call
    // covers just one of its two sets.
    for (const auto& miniGames :
         {MiniGameFrame::PicturePaths(), ItemTray::PicturePaths(), CSuitcaseBoard::IconPaths(),
          CDressUpBoard::IconPaths(true), CDressUpBoard::IconPaths(false),
          std::vector<std::string>{CPuzzleBoard::kPhotoOnTable, CGluePhotoBoard::kTapedPhoto},
          CShootingBoard::PicturePaths()})
        pictures.insert(pictures.end(), miniGames.begin(), miniGames.end());
    for (const auto& board : {CLownMowerBoard::PicturePaths(), CLaserLockBoard::PicturePaths(),
                              std::vector<std::string>{CBalanceCalculatingBoard::kStrikePicture}})
        pictures.insert(pictures.end(), board.begin(), board.end());
    return pictures;
}

std::vector<std::string> CodeNames::Sounds()
{
    // These are looked up by DataLint::SoundExists, which adds an extension itself, so a sound is
    // named without one; "click.wav" would be sought as "click.wav.wav".
    std::vector<std::string> sounds{CGameApp::kFoundItemSound, CBaseBoard::kClickSound,
                                    CBaseBoard::kHoverSound, CInGameDialog::kGameClickSound,
                                    CComicsBoard::kClickSound};
    // As with the pictures, a board that gains a sound adds it to its own SoundPaths; only a board
    // new to this list needs an entry here. The two sounds of the balance board are single
    // constants and so travel in a vector of their own.
    for (const auto& board :
         {ItemTray::SoundPaths(), CGluePhotoBoard::SoundPaths(), CShootingBoard::SoundPaths(),
          CSortOfGoafBoard::SoundPaths(), CDecodingRecordsBoard::SoundPaths(),
          CLownMowerBoard::SoundPaths(), CLaserLockBoard::SoundPaths(),
          std::vector<std::string>{CBalanceCalculatingBoard::kHitSound,
                                   CBalanceCalculatingBoard::kMissSound}})
        sounds.insert(sounds.end(), board.begin(), board.end());
    return sounds;
}

std::vector<std::string> CodeNames::Fonts()
{
    // FontsLoad uses this same list to read the fonts, so a font added to the table is both looked
    // for and measured.
    return CGameApp::FontPaths();
}

std::vector<int> CodeNames::TextIds()
{
    // An id used in code as a bare number has to be entered by hand, while the others follow their
    // constants. Each one, -1 included, must be found by Texts().Has.
    std::vector<int> ids = {
        -1, 204, 205, CMainMenu::kStoryOverText, 210, 211, 212, 220, 221, 222, 224,
        CXoBoard::kNoHintText, CXoBoard::kHintLabelText, CXoBoard::kItemRefusedText, 230,
        // the mini-games' rules, done texts and notes
        CSuitcaseBoard::kRulesText, CSuitcaseBoard::kDoneText, CDressUpBoard::kRulesText,
        CDressUpBoard::kMexicanDoneText, CDressUpBoard::kTexanDoneText, CDressUpBoard::kMexicanNote,
        CDressUpBoard::kTexanNote, CPuzzleBoard::kRulesText, CPuzzleBoard::kDoneText,
        CPuzzleBoard::kNote,
        // the lawn mower, balance and laser lock boards
        CLownMowerBoard::kRulesText, CLownMowerBoard::kDoneText, CLownMowerBoard::kOutOfFuelText,
        CLownMowerBoard::kFuelText, CLownMowerBoard::kNote, CBalanceCalculatingBoard::kRulesText,
        CBalanceCalculatingBoard::kFirstHintText, CBalanceCalculatingBoard::kSecondHintText,
        CBalanceCalculatingBoard::kSecondPhaseText, CBalanceCalculatingBoard::kFinishedText,
        CBalanceCalculatingBoard::kDoneText, CBalanceCalculatingBoard::kNote,
        CLaserLockBoard::kRulesText, CLaserLockBoard::kDoneText, CLaserLockBoard::kBlockedPlaceText,
        CLaserLockBoard::kNoPlaceText,
        // the stone and decode boards
        CSortOfGoafBoard::kRulesText, CSortOfGoafBoard::kDoneText,
        CSortOfGoafBoard::kOtherOutlineText, CSortOfGoafBoard::kNotDealtText,
        CSortOfGoafBoard::kOffOutlineText,
        // the glue photo, shooting and compare boards
        CGluePhotoBoard::kRulesText, CGluePhotoBoard::kDoneText, CShootingBoard::kRulesText,
        CShootingBoard::kDoneText, CShootingBoard::kFirstMissText, CShootingBoard::kRestartText,
        CShootingBoard::kNote, CComparePalmatogramBoard::kRulesText,
        CComparePalmatogramBoard::kDoneText, CComparePalmatogramBoard::kSecondText,
        CComparePalmatogramBoard::kCountText, CComparePalmatogramBoard::kNote};
    // Boards and dialogs with a TextIds table hand over their ids whole, so a text added to such a
    // table is required without an edit here.
    for (int id : CDecodingRecordsBoard::TextIds())
        ids.push_back(id);
    for (int id : CIncreaseDialog::TextIds())
        ids.push_back(id);
    for (int id : CRepairLownMower::TextIds())
        ids.push_back(id);
    ids.push_back(CXoBoard::kFanJammedText);
    return ids;
}

std::vector<std::string> CodeNames::Animations()
{
    // AnimationsLoad passes these to AnimationFile::Load, so they have to load and not merely
    // exist.
    return {CDrawableObject::kCollectAnimation, CXoBoard::kBadClicksAnimation};
}

std::vector<CodeNames::Format> CodeNames::Formats()
{
    // The letter is compared with what FormatArguments finds in the text. "s" stands for a %s and
    // "i" for a %d, as the message in TextsFit words it, so an entry must change together with the
    // call that fills in the text.
    return {{204, "s"}, {210, "s"}, {1207, "i"}, {1691, "i"}, {2211, "i"}, {4901, "i"}};
}

std::vector<int> CodeNames::TextsBeforeANumber()
{
    return {310}; // the sticker counter
}

} // namespace Vorn
