#pragma once

#include "framework/app/VornAppBase.h"
#include "framework/graphics/FontHost.h"
#include "framework/widgets/PointerGate.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/ProfileStory.h"
#include "game/effects/ParticleImageHost.h"
#include "game/frontend/FrontEndHost.h"
#include "game/services/AnimatedCursors.h"
#include "game/services/GameAppHost.h"
#include "game/services/GameTexts.h"
#include "game/services/ImageCache.h"
#include "game/services/ImageCacheHost.h"
#include "game/services/MissingPictureLog.h"
#include "game/services/MusicTracks.h"
#include "game/services/SoundCache.h"
#include "game/services/SoundPlayer.h"
#include "game/story/LevelNames.h"
#include "game/story/LevelType.h"
#include "game/story/ProfileHost.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

class MP_Manager;

namespace Vorn
{

namespace Platform
{
class ParticleEngine;
}

class CBaseBoard;
class NotepadButton;
class ImageFont;
class KeptProgressFile;
class ProfileManager;
class UserProfile;
class SoundInstance;

// The game's application object: the framework with the game's settings, its texts, fonts,
// cursors, profiles, the image, sound and music caches, the particle effects and the current
// board.
class CGameApp : public VornAppBase,
                 public GameAppHost,
                 public ProfileHost,
                 public ImageCacheHost,
                 public FontHost,
                 public ParticleImageHost,
                 public SoundPlayer,
                 public FrontEndHost,
                 public PointerGate
{
public:
    static constexpr const char* kLoadScreenLevel = LevelNames::kLoadScreen;
    static constexpr const char* kMainMenuLevel = LevelNames::kMainMenu;
    // The flat's television starts switched off and silent.
    static constexpr const char* kFlatLevel = LevelNames::kFlat;
    static constexpr const char* kTelevisionSound = "sounds\\levels\\level_1_flat\\tv";
    static constexpr const char* kFoundItemSound = "sounds/game/xo_end_fly";
    static constexpr int kFoundItemSoundInstances = 10;
    static constexpr const char* kParticleFile = "particles/particles_pak.ptc";
    static constexpr const char* kParticleFolder = "images/particles";

    // The five bitmap fonts' descriptors, in the order they are loaded.
    static std::vector<std::string> FontPaths();

    // windowSystem null: the SDL window system.
    explicit CGameApp(Platform::WindowSystem* windowSystem = nullptr);
    ~CGameApp() override;

    void Init() override;
    void OnBeforeDisplayInit() override;
    // Writes the profile file: hiding the window waits for the display, and a display that
    // goes away then (a desktop session ending) ends the process there.
    void OnShutdown() override;
    void UpdateTick() override;
    void LoadingThreadWork() override;
    void OnLoadingComplete() override;

    CBaseBoard* GetBoard() const { return board; }
    // The kind of the current board's level file.
    LevelType GetBoardType() const { return boardType; }
    NotepadButton* GetNotepadButton() const { return notepad.get(); }
    ProfileManager* GetProfileManager() const { return profiles.get(); }
    int GetLoadedImageCount() const override { return images.LoadedCount(); }
    int GetMissingImageCount() const { return images.MissingCount(); }
    // Missing pictures reported, each once (optional ones looked up without a report do not
    // count).
    int GetReportedMissingImageCount() const { return reportedMissing.load(); }
    // Sets the cursor with picture cursors on, unless the busy cursor shows.
    void SetCursorIfCustom(int cursor);
    // The framework's hourglass, shown while a click would do nothing: a dialog opens or
    // closes, or a board has not been shown yet.
    static constexpr int kBusyCursor = 10;
    bool ClicksWait() const;
    // A presented frame shows the board.
    bool Draw() override;
    // Every pointer event reaches the board at its own place before the widgets hear of it.
    void PointerAt(int x, int y) override;
    // While clicks wait a press is turned down: the red cross where it was made and the busy
    // cursor.
    bool RefusesPress(int x, int y, int clickCount) override;
    // A disabled button turns the press down with the red cross.
    void PressOnDisabled(int x, int y) override;
    // The level a file chosen with the developer's level picker names: the chosen path
    // below the working directory, with "\" separators (no story redirect applies to it).
    static std::string PickedLevelPath(const std::string& workingDirectory,
                                       const std::string& chosenPath);

    // Texts.
    std::wstring GetText(int id) const override { return texts.Lookup(id); }
    const GameTexts& GetTexts() const { return texts; }

    // Caches.
    Image* GetImage(const std::string& path, bool report = true) override;
    bool Is3DAccelerated() const override { return VornAppBase::Is3DAccelerated(); }
    SoundInstance* GetSound(const std::string& path) { return sounds.GetSound(path); }
    void PlaySound(const std::string& path, bool looping = false) override;
    void StopSound(const std::string& path) override { sounds.StopSound(path); }
    void SetSoundVolume(const std::string& path, float volume);
    bool IsSoundPlaying(const std::string& path) const override
    {
        return sounds.IsSoundPlaying(path);
    }
    void ReleaseFinishedSounds() { sounds.ReleaseFinishedSounds(); }
    void PlayMusic(const std::string& path) { music.PlayMusic(path); }
    const ImageCache& GetImageCache() const { return images; }
    const SoundCache& GetSoundCache() const { return sounds; }
    SoundCache& GetSoundCache() { return sounds; }
    const MusicTracks& GetMusicTracks() const { return music; }

    // Levels: applies the story's redirects, builds the board the level file asks for and
    // makes it current; the old board is deleted after the update.
    void ChangeLevel(const std::string& levelPath) override;
    LevelType GetLevelType(const std::string& levelPath) const;
    // Every level switched to, in order.
    const std::vector<std::string>& LevelHistory() const { return levelHistory; }

    // The front end's dialogs.
    void OpenUserManagerDialog();
    void OpenCreateUserDialog();
    void OpenDeleteUserDialog(const std::wstring& profileName);
    void OpenOptionsDialog();

    // Front-end host.
    Font* SimpleFont() override;
    ProfileManager& Profiles() override { return *profiles; }
    bool IsActive() override { return hasFocus; }
    void RequestShutdown() override { VornAppBase::RequestShutdown(); }
    Dialog* FindGameDialog(int id) override { return FindDialog(id); }
    void AddGameDialog(int id, Dialog* dialog) override;
    void RemoveGameDialog(Dialog* dialog) override { RemoveDialog(dialog); }
    double GetSfxVolume() override { return VornAppBase::GetSfxVolume(); }
    double GetMusicVolume() override { return VornAppBase::GetMusicVolume(); }
    bool IsWindowed() const override { return windowedCurrent; }
    void SwitchWindowed(bool wantWindowed) override { VornAppBase::SwitchWindowed(wantWindowed); }
    bool CustomCursorsOn() const override { return customCursors; }
    void SetCustomCursors(bool on) override { EnableCustomCursors(on); }

    // The story services over the active profile.
    StoryServices& Story() { return story; }
    // What the level scripts keep while this game runs.
    ScriptRunState& ScriptRun() { return scriptRun; }

    // Profile host.
    void SetMusicVolume(double volume) override { VornAppBase::SetMusicVolume(volume); }
    void SetSfxVolume(double volume) override { VornAppBase::SetSfxVolume(volume); }
    void ForgetRememberedLevel() override;
    void RecallKeptProgress() override;
    void ForgetKeptProgress(const std::wstring& player) override;
    // In a box, unless the game is ending, and on the terminal.
    void ShowSaveFailure(const Platform::UserStoreFile::SaveFailure& failure) override;

    // Image cache host.
    Image* DecodeImage(const std::string& path) override;
    void BetweenPictures() override;
    bool SideFileExists(const std::string& path) override;
    void ReportMissingImage(const std::string& path, const std::string& remark,
                            bool inFolder) override;
    // Tells the missing pictures reported since the last time, a line for each reason (those
    // of the preload once it has ended); each update does.
    void TellMissingPictures();

    // Font host.
    using VornAppBase::LoadImageFromFile;
    using VornAppBase::ShowFatalError;
    std::unique_ptr<Image> LoadImageFromFile(const std::string& path) override;
    // A damaged font descriptor: the game goes on without the font.
    void ShowFatalError(const std::wstring& text) override;

    // Particle image host.
    std::unique_ptr<MemoryImage> MakeAtlasImage() override;
    std::unique_ptr<Image> LoadFramePicture(const std::string& path) override;

    // The five bitmap fonts (null until Init).
    std::unique_ptr<ImageFont> simpleFont;
    std::unique_ptr<ImageFont> balanceFont;
    std::unique_ptr<ImageFont> mainMenuFont;
    std::unique_ptr<ImageFont> xoObjectsFont;
    std::unique_ptr<ImageFont> frameComicsFont;

private:
    // Started in a folder without the game's data (by hand, from elsewhere): one line saying
    // how to start the game, and the program ends with status 1.
    [[noreturn]] void RefuseFolderWithoutData();
    // Whether the data folder (or its archive) holds the front end's levels.
    static bool HoldsLevels();
    void LoadFonts();
    void LoadCursors();
    void MakeFoundItemSoundPool();
    void StartParticles();
    // Whether the picture preload stops: the game ends, or is asked to (a signal).
    bool PreloadStops() const;
    void PreloadPakImages();

    // The busy cursor while clicks wait, the pointer once they no longer do.
    // No dialog is open, something flies on the board and the click there is no find.
    bool WaitsForFlightAt(int x, int y);
    void ShowWhetherClicksWait();
    bool ClicksWaitFor(bool boardShown) const;
    // Whether the board had been shown when a press came, as a demo recorded it.
    bool BoardShownForPress();
    // One line about missing pictures; the first of the run is also shown in a box.
    void ShowMissingImage(const std::string& text);
    // F5 in developer mode: a level file chosen below the working directory is shown.
    void PickLevel();
    std::string ProfileFilePath() const;
    // Beside the profile file (empty without one).
    std::string KeptProgressPath() const;
    // The end: the board keeps what the player did, the side file is written.
    void KeepProgressAtEnd();
    // A switch asked for as the game ends (or once a signal asks it to) is not shown: its level
    // becomes the player's.
    void KeepLevelAtEnd(const std::string& levelPath);
    // The board gives way to the level: what waits for its fade-in is done; for the main menu
    // the found item being given is given, and the level it leads to is where Play goes on.
    void LetBoardGo(const std::string& levelPath);
    // The framework's and the players' progress.
    std::vector<std::string> OwnFiles() override;
    void ReplaceBoard(CBaseBoard* next);
    // A switch to a level file that cannot be read, or round a loop of "next_level" links, is
    // refused with one warning per level, and the main menu is shown instead; a main menu
    // that cannot be shown ends the game with status 1. The first level is built whatever it
    // holds. type: the level's kind.
    bool RefusesLevel(const std::string& levelPath, LevelType& type);
    // Whether a switch that follows the board's "next_level" goes to a level already left
    // through "next_level" in this run.
    bool LoopsBack(const std::string& levelPath, const std::string& target);
    // The open dialog drawn first (null when none is open).
    Widget* LowestOpenDialog();

    GameTexts texts;
    ImageCache images;
    SoundCache sounds;
    MusicTracks music;
    AnimatedCursors cursors;
    std::unique_ptr<ProfileManager> profiles;
    std::unique_ptr<KeptProgressFile> keptProgress;
    // The board keeps what the player did as the game ends or the menu takes over: a switch
    // only sets the player's level.
    bool keepingAtEnd = false;
    std::unique_ptr<Platform::ParticleEngine> particleEngine;
    std::unique_ptr<MP_Manager> particleManager;
    ProfileStory story;
    ScriptRunState scriptRun;
    std::unique_ptr<NotepadButton> notepad;
    CBaseBoard* board = nullptr; // owned; deleted through the framework when replaced
    LevelType boardType = LevelType::Xo;
    std::vector<std::string> levelHistory;
    std::vector<std::string> nextLevelRun; // the levels left through "next_level" in a row
    std::set<std::string> refusedLevels;   // the levels whose refusal was reported
    MissingPictureLog missingPictures;
    std::atomic<bool> preloadEnded{false};
    std::atomic<int> reportedMissing{0};
    bool missingImageBoxShown = false;
};

// The one game application; set while it exists.
extern CGameApp* gGameApp;

} // namespace Vorn
