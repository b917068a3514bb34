/*
 * Runs the game on top of VornAppBase: it starts the services, keeps one current board, swaps it
 * at each level change and saves progress at the end. Boards, story and dialogs reach it through
 * the hosts, callbacks and globals that the constructor sets and the destructor clears.
 * ChangeLevel is the centre: it checks the level, lets the old board go, applies story redirects,
 * has BoardFactory build the next board and puts it in place. Meanwhile a loading thread fills the
 * picture cache and must end before that cache goes. At shutdown the board hands over its progress
 * before the profiles are written.
 */
#include "game/app/CGameApp.h"

#include "framework/app/FileChooserDialog.h"
#include "framework/app/ModalDialogLoop.h"
#include "framework/core/DebugOutput.h"
#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/PakFile.h"
#include "framework/resources/PakInterface.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/BoardFactory.h"
#include "game/app/GameBoardHost.h"
#include "game/app/GameObjectHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/boards/location/CXoBoard.h"
#include "game/dialogs/NotepadButton.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/ParticleWorkFolder.h"
#include "game/frontend/CCreateUserDialog.h"
#include "game/frontend/CDeleteUserDialog.h"
#include "game/frontend/CLoadScreen.h"
#include "game/frontend/COptionsDialog.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"
#include "game/services/HudBar.h"
#include "game/services/ImagePreloader.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/SamePath.h"
#include "game/services/ScreenFader.h"
#include "game/story/KeptProgressFile.h"
#include "game/story/ProfileManager.h"
#include "game/story/StoryRedirects.h"
#include "platform/particles/ParticleEngine.h"
#include "platform/system/Clock.h"
#include "platform/system/PathResolver.h"
#include "platform/system/PlainFile.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"
#include "platform/window/VirtualKeys.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

namespace Vorn
{

// Null outside the life of the one game object: set in its constructor and cleared at the end of
// its destructor, so code that may run without a game tests it first.
CGameApp* gGameApp = nullptr;

namespace
{

// What boards and their objects ask of the running game.
GameBoardHost gBoardHost;
GameObjectHost gObjectHost;

constexpr uint32_t kLevelPickerKey = Platform::VKey::F1 + 4; // F5

// Ties a font member to its file. Loading, freeing and FontPaths all walk the same table, so a new
// font needs only a new row.
struct FontSlot
{
    std::unique_ptr<ImageFont> CGameApp::*font;
    const char* path;
};

// In the order they are loaded.
constexpr FontSlot kFonts[] = {
    {&CGameApp::simpleFont, "fonts/simpleFont.txt"},
    {&CGameApp::balanceFont, "fonts/balanceFont.txt"},
    {&CGameApp::mainMenuFont, "fonts/mainMenuFont.txt"},
    {&CGameApp::xoObjectsFont, "fonts/xoObjectsFont.txt"},
    {&CGameApp::frameComicsFont, "fonts/frameComicsFont.txt"},
};

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

std::vector<std::string> CGameApp::FontPaths()
{
    std::vector<std::string> paths;
    for (const FontSlot& slot : kFonts)
        paths.push_back(slot.path);
    return paths;
}

// The story gets lambdas instead of pointers because profiles, board and notepad do not exist yet
// and the board changes with each level: every call looks up the current one.
CGameApp::CGameApp(Platform::WindowSystem* windowSystem)
    : VornAppBase(windowSystem), images(*this),
      story({[this] { return profiles.get(); }, [this] { return board; },
             [this](int id) { return GetText(id); },
             [this](const std::string& key, int id)
             {
                 if (notepad)
                     notepad->AddNote(key, id);
             },
             [this](const std::string& level) { ChangeLevel(level); }})
{
    ResetGameGlobals();
    secondName = "Pellum";
    productName = "Tavik";
    productVersion = "1.0";
    windowTitle = L"Tavik - 1.0";
    registryKey = "Tavik";
    width = gScreenWidth;
    height = gScreenHeight;
    fullScreenBits = 32;
    windowed = false;
    waitForVSync = true;
    timedVSyncInWindow = true;
    autoEnable3D = true;
    test3D = true;
    overlayKind = 1;
    gGameApp = this;
    gGameAppHost = this;
    BoardHost::SetGameHost(&gBoardHost);
    ObjectHost::SetGameHost(&gObjectHost);
}

// The order matters. The loading thread is joined first because it fills the picture cache; the
// board and notepad go while pictures, sounds and profiles still exist; the hosts and gGameApp are
// cleared last, so code run by the steps before can still reach the game.
CGameApp::~CGameApp()
{
    shutdownFromOtherThread = true; // the preload stops early
    WaitForLoadingThread();
    // The gate is this object, so the widget manager must stop asking it before it is taken apart.
    if (GetWidgetManager())
        GetWidgetManager()->SetPointerGate(nullptr);
    if (board)
    {
        GetWidgetManager()->RemoveWidget(board);
        // Not current while it goes: its last story changes refresh no board.
        CBaseBoard* last = board;
        board = nullptr;
        delete last;
    }
    notepad.reset();
    // The globals are cleared before the object behind them goes. The manager was built on a
    // reference to the engine, so it is freed first.
    gParticleManager = nullptr;
    gParticleGraphics = nullptr;
    particleManager.reset();
    particleEngine.reset();
    ScreenFader::Destroy();
    ForgetHudBars();
    CBaseBoard::ForgetHelpPanel();
    // The cursors' pictures came from GetImage, so the pointers to them are dropped before the
    // cache is cleared.
    cursorImages.fill(nullptr);
    images.Clear();
    sounds.Clear();
    // The pool holds bare pointers to the sound manager's instances, so it is emptied before those
    // are released.
    gFoundItemSoundPool.clear();
    if (SoundManager* manager = GetSoundManager())
    {
        manager->ReleaseAllInstances();
        manager->ReleaseAllSounds();
    }
    for (const FontSlot& slot : kFonts)
        (this->*slot.font).reset();
    profiles.reset(); // writes the profile file one last time
    if (Platform::ShutdownRequest::Raised())
        DebugOutput::Write(
            "Ended         = " + std::to_string(Platform::ShutdownRequest::MsSinceRaised()) +
            " ms after the end was asked\r\n");
    music.Clear();
    ObjectHost::SetGameHost(nullptr);
    BoardHost::SetGameHost(nullptr);
    gGameAppHost = nullptr;
    gGameApp = nullptr;
}

// ---------------------------------------------------------------------------
// Start-up

void CGameApp::Init()
{
    // The base may already have decided to quit. Then profiles and notepad stay null, which is why
    // OnShutdown and the story callbacks test them.
    VornAppBase::Init();
    if (shuttingDown)
        return;
    sounds.SetManager(GetSoundManager());
    music.SetInterface(GetMusicInterface());
    LoadFonts();
    if (EndsDuringStart())
        return;
    // A played demo is another run's: it writes over no player's progress.
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link whose target is gone counts as an
    // existing save too. It is asked before ProfileManager is made, so the answer is about the
    // file as it was found.
    const bool keepsSave =
        playing &&
        std::filesystem::exists(std::filesystem::symlink_status(ProfileFilePath(), ignored));
    profiles = std::make_unique<ProfileManager>(this, ProfileFilePath());
    if (keepsSave)
    {
        profiles->KeepFileAsItIs();
        Platform::WarningOutput::Write("a demo plays: " + ProfileFilePath() +
                                       " is read but not written, and stays as it was");
    }
    // A played demo neither reads nor writes what was kept at the last end.
    if (!playing)
    {
        keptProgress = std::make_unique<KeptProgressFile>(KeptProgressPath());
        keptProgress->Load();
        RecallKeptProgress();
    }
    // Replaces the fixed title from the constructor. It needs the texts loaded in
    // OnBeforeDisplayInit; without them the title is empty.
    windowTitle = GetText(-1);
    GetWindowSystem().SetTitle(mainWindow, Platform::WideToUtf8(windowTitle));
    LoadCursors();
    StartParticles();
    if (EndsDuringStart())
        return;
    std::error_code error;
    // Kept for the level picker, which opens in this folder and cuts it from the front of the
    // chosen path.
    gWorkingDirectory = std::filesystem::current_path(error).string();
    // Only the presence of the file counts; it is not read here.
    gDeveloperMode =
        Platform::PathResolver::Shared().Find("cheats.txt", Platform::PathSource::Data).has_value();
    notepad = std::make_unique<NotepadButton>();
    MakeFoundItemSoundPool();
    GetWidgetManager()->SetPointerGate(this);
    // There is no board yet, so RefusesLevel lets this first level through even when it has a
    // problem.
    ChangeLevel(kLoadScreenLevel);
}

void CGameApp::OnBeforeDisplayInit()
{
    // The data folder is current now; without its levels there is no game to show.
    if (!HoldsLevels())
        RefuseFolderWithoutData();
    std::string problem;
    // A load cut short by a request to end says nothing about the file, so it is not reported.
    if (!texts.Load(GameTexts::kPath, &problem) && !Platform::ShutdownRequest::Raised())
        Platform::WarningOutput::Write(
            std::string(GameTexts::kPath) + " cannot be read (" +
            (problem.empty() ? "it is missing" : problem) +
            "): the game goes on without its texts (window title, names, prompts and notes are "
            "empty)");
}

// Keeping the progress comes before Save, because the leaving board may still change the active
// profile and Save must write those changes.
void CGameApp::OnShutdown()
{
    TellMissingPictures();
    KeepProgressAtEnd();
    if (profiles)
        profiles->Save();
}

void CGameApp::KeepProgressAtEnd()
{
    if (board)
    {
        // While this is set, ChangeLevel builds no board and only notes the level in the profile.
        // A board that asks for its next level as it leaves is thus not replaced in the middle of
        // these calls.
        keepingAtEnd = true;
        board->OnLeave();
        board->GiveFoundItemNow();
        board->KeepAtEnd();
        keepingAtEnd = false;
    }
    // keptProgress is null while a demo plays, and both are null when the start was broken off
    // early.
    if (!keptProgress || !profiles)
        return;
    keptProgress->KeepRemembered(profiles->GetActiveUserName());
    // Holds the players that have a profile now, so that what was kept for a deleted player can be
    // dropped before the file is written.
    std::vector<std::wstring> players;
    for (int i = 0; i < profiles->GetProfileCount(); ++i)
        players.push_back(profiles->GetProfileName(i));
    keptProgress->KeepOnly(players);
    keptProgress->Save();
}

bool CGameApp::HoldsLevels()
{
    const std::vector<std::string> levels = {kLoadScreenLevel, kMainMenuLevel};
    // The result is the index of the first level found, or the list's size when there is none.
    // With two names, 0 or 1 means that game data is there and 2 means that it is not.
    return PakFirstOfData(levels) < levels.size();
}

void CGameApp::RefuseFolderWithoutData()
{
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    Platform::WarningOutput::Write(folder +
                                   " holds no game data (no levels in \"data/levels\"): "
                                   "start the game with scripts/play, or name its data folder "
                                   "with -changedir=<folder>");
    RestoreDisplayAndExit(1);
}

void CGameApp::LoadFonts()
{
    for (const FontSlot& slot : kFonts)
        (this->*slot.font) = std::make_unique<ImageFont>(this, slot.path);
}

void CGameApp::LoadCursors()
{
    cursors.Load([this](const std::string& path) { return GetImage(path, true); },
                 [this](int cursor, Image* image) { SetCursorImage(cursor, image); });
}

void CGameApp::MakeFoundItemSoundPool()
{
    // Loads the same sound once per round to get several instances, so finds in quick succession
    // can overlap. Without a sound manager the pool stays empty, and failed loads make it smaller
    // than kFoundItemSoundInstances, so users must not count on its size.
    SoundManager* manager = GetSoundManager();
    for (int i = 0; i < kFoundItemSoundInstances && manager; ++i)
    {
        const int id = sounds.LoadSound(kFoundItemSound);
        if (id < 0)
            continue;
        if (SoundInstance* instance = manager->GetSoundInstance(static_cast<unsigned>(id)))
            gFoundItemSoundPool.push_back(instance);
    }
}

// The steps depend on each other: the global is set before the manager starts, the emitters are
// loaded before their atlases are built, and the files are closed only after both. StopAll leaves
// no effect running at the start.
void CGameApp::StartParticles()
{
    particleEngine = std::make_unique<Platform::ParticleEngine>();
    particleManager = std::make_unique<MP_Manager>(*particleEngine, *this);
    gParticleManager = particleManager.get();
    particleManager->Initialization(1, 0, false, ParticleWorkFolder().c_str());
    particleManager->LoadEmitters(kParticleFile);
    particleManager->BuildAtlases(kParticleFolder, 1024, 1024, 0, 0.1f);
    particleManager->CloseFiles();
    particleManager->StopAll();
}

// Empty when the resolver finds no place for the file; KeptProgressPath passes that on as an empty
// path of its own.
std::string CGameApp::ProfileFilePath() const
{
    const std::string narrow = GetAppDataFolder() + ProfileManager::kFileName;
    const auto host = Platform::PathResolver::Shared().ForCreate(narrow);
    return host ? host->string() : std::string();
}

std::string CGameApp::KeptProgressPath() const
{
    const std::string profileFile = ProfileFilePath();
    if (profileFile.empty())
        return {};
    // The file lies beside the profile file: from "a/b/users" the folder "a/b" is taken and the
    // kept file's name is added.
    return (std::filesystem::path(profileFile).parent_path() / KeptProgressFile::kFileName)
        .string();
}

std::vector<std::string> CGameApp::OwnFiles()
{
    std::vector<std::string> files = VornAppBase::OwnFiles();
    files.push_back(ProfileFilePath());
    files.push_back(KeptProgressPath());
    return files;
}

// ---------------------------------------------------------------------------
// Updates and the loading thread

void CGameApp::UpdateTick()
{
    VornAppBase::UpdateTick();
    // Stands before the focus test, so missing pictures are told even while the window is in the
    // background. The level picker and the cursors wait for the focus.
    TellMissingPictures();
    if (!hasFocus)
        return;
    if (gDeveloperMode && GetWidgetManager()->IsKeyDown(kLevelPickerKey))
        PickLevel();
    ShowWhetherClicksWait();
    cursors.Update(GetCursor(),
                   [this](int cursor, Image* image) { SetCursorImage(cursor, image); });
}

void CGameApp::PickLevel()
{
    FileChooserDialog picker(L"Open", gWorkingDirectory, "*.xml");
    // Runs its own loop and returns only when the dialog is closed, so the level changes after the
    // picker has gone.
    const bool chosen = ModalDialogLoop::Run(*this, picker) == ModalDialogLoop::kOk;
    if (chosen)
        ChangeLevel(PickedLevelPath(gWorkingDirectory, picker.Chosen().string()));
    // The picker took the input meanwhile: no key is held any more, and the widget that held
    // the mouse gets no mouse-up.
    ClearKeyState();
    GetWidgetManager()->heldWidget = nullptr;
}

// Makes a level path as the game writes it from a file picked below workingDirectory, of which
// only the length is used. With "/games/x" and "/games/x/data/a.xml" the cut leaves "/data/a.xml",
// the slash is dropped and the result is "data\a.xml". A chosen path shorter than the folder gives
// an empty string.
std::string CGameApp::PickedLevelPath(const std::string& workingDirectory,
                                      const std::string& chosenPath)
{
    // The folder and the separator after it; the root folder ("/") ends with its own.
    std::string level = chosenPath.substr(std::min(workingDirectory.size(), chosenPath.size()));
    if (!level.empty() && level.front() == '/')
        level.erase(0, 1);
    std::replace(level.begin(), level.end(), '/', '\\');
    return Platform::Utf8ToCp1251(level);
}

// The busy cursor wins: while clicks wait, a change asked for by a widget is dropped, and
// ShowWhetherClicksWait takes the busy cursor off again.
void CGameApp::SetCursorIfCustom(int cursor)
{
    if (customCursors && GetCursor() != kBusyCursor)
        SetCursor(cursor);
}

// Serves the cursor only, so it uses the plain shown state. A press goes through
// BoardShownForPress, whose answer a demo records.
bool CGameApp::ClicksWait() const
{
    return ClicksWaitFor(board && board->HasBeenShown());
}

bool CGameApp::ClicksWaitFor(bool boardShown) const
{
    // One open CDialog that ignores clicks makes all clicks wait, whatever else is open. Dialogs
    // of other classes do not count here.
    for (const auto& [id, dialog] : dialogs)
        if (const auto* gameDialog = dynamic_cast<const CDialog*>(dialog);
            gameDialog && gameDialog->IgnoresClicks())
            return true;
    // A dialog over the board takes the clicks itself. A board not yet shown has not been
    // seen: a click made before it came (the second of a quick pair, or one the window had
    // queued while the board stepped) is not for it.
    return dialogs.empty() && board && (!boardShown || board->IgnoresClicks());
}

bool CGameApp::BoardShownForPress()
{
    // In these cases the answer is given without a demo entry. The condition must come out the
    // same when recorded and when played, or the demo's entries would shift.
    if (!board || !dialogs.empty() || !board->HasStepped())
        return board && board->HasBeenShown();
    // Whether a frame came between depends on the machine's pace: a demo keeps the answer.
    bool shown = board->HasBeenShown();
    // During playback this may replace the value with the recorded one. The board is then marked
    // as shown even if no frame of it was presented here, so that later questions agree with the
    // demo.
    DemoSyncBool(shown);
    if (shown)
        board->MarkShown();
    return shown;
}

bool CGameApp::Draw()
{
    const bool presented = VornAppBase::Draw();
    // Only a frame that was really presented counts, because ClicksWait rests on the player having
    // seen the board.
    if (presented && board)
        board->MarkShown();
    return presented;
}

void CGameApp::PointerAt(int x, int y)
{
    if (board)
        board->PointerAt(x, y);
}

// Asked as the pointer gate for each press; true keeps the press from the widgets. Either kind of
// refusal shows a miss on the board, but the busy cursor appears only when all clicks wait, not
// when one spot waits for a flight.
bool CGameApp::RefusesPress(int x, int y, int /*clickCount*/)
{
    const bool waiting = ClicksWaitFor(BoardShownForPress());
    if (!waiting && !WaitsForFlightAt(x, y))
        return false;
    if (board)
        board->ShowMiss(x, y);
    if (waiting)
        SetCursor(kBusyCursor);
    return true;
}

void CGameApp::PressOnDisabled(int x, int y)
{
    if (board)
        board->ShowMiss(x, y);
}

// While something flies on the board, a press on another widget is held back, and a press on the
// board itself only where the board says so. An open dialog ends the waiting.
bool CGameApp::WaitsForFlightAt(int x, int y)
{
    // Only a click on the board itself can be a find.
    return dialogs.empty() && board &&
           (GetWidgetManager()->GetWidgetAt(x, y) != board || board->WaitsForFlightAt(x, y)) &&
           board->Flying();
}

void CGameApp::ShowWhetherClicksWait()
{
    const bool waiting = ClicksWait();
    // Acts only when cursor and state disagree, so a hand or other cursor stays while clicks are
    // free. Leaving the busy state goes back to the pointer, not to the cursor shown before.
    if (waiting != (GetCursor() == kBusyCursor))
        SetCursor(waiting ? kBusyCursor : AnimatedCursors::kPointer);
}

// Runs beside the main thread: first the loose files under "images", then the archive's entries.
// EndPreload is skipped after a stop, as the cache is not complete then, but preloadEnded is set
// either way so that held-back reports can come out.
void CGameApp::LoadingThreadWork()
{
    ImagePreloader::Walk(
        "images", [this](const std::string& path) { images.Preload(path); },
        [this] { return PreloadStops(); });
    PreloadPakImages();
    if (!PreloadStops())
        images.EndPreload();
    preloadEnded = true;
}

// Asked between pictures, so a stop waits for one picture at most. The destructor sets
// shutdownFromOtherThread before it joins the thread.
bool CGameApp::PreloadStops() const
{
    return shutdownFromOtherThread || shuttingDown || Platform::ShutdownRequest::Raised();
}

void CGameApp::PreloadPakImages()
{
    // Null when the game runs without archives; the loose files are then all there is to preload.
    if (!gPakInterface)
        return;
    for (const auto& [key, entry] : gPakInterface->GetIndex())
    {
        if (PreloadStops())
            return;
        if (entry.name.find(".PNG") != std::string::npos ||
            entry.name.find(".JPG") != std::string::npos)
            images.Preload(entry.name);
    }
}

void CGameApp::OnLoadingComplete()
{
    if (shutdownFromOtherThread || shuttingDown)
        return;
    // A load screen is only told and chooses the moment to move on. If the first board is of
    // another kind, for instance because the level file was faulty, nothing else would leave it,
    // so the main menu is opened from here.
    if (auto* loadScreen = dynamic_cast<CLoadScreen*>(board))
        loadScreen->SetLoadingDone();
    else
        ChangeLevel(kMainMenuLevel);
}

// ---------------------------------------------------------------------------
// Caches

Image* CGameApp::GetImage(const std::string& path, bool report)
{
    return images.GetImage(path, report);
}

void CGameApp::PlaySound(const std::string& path, bool looping)
{
    sounds.PlaySound(path, looping);
}

void CGameApp::SetSoundVolume(const std::string& path, float volume)
{
    sounds.SetSoundVolume(path, volume);
}

Image* CGameApp::DecodeImage(const std::string& path)
{
    return VornAppBase::LoadImageFromFile(path, true);
}

// The loading thread decodes pictures too and must not touch the window. An empty mainThreadId
// means that it has not been noted yet, and the caller then counts as the main thread.
void CGameApp::BetweenPictures()
{
    // A level's pictures load on the main thread: the window answers between them.
    if (mainThreadId == std::thread::id() || std::this_thread::get_id() == mainThreadId)
        AnswerDesktopWhileBusy();
}

bool CGameApp::SideFileExists(const std::string& path)
{
    // Not through FileExists: the loading thread asks too, and demos must not record it.
    PakFileHandle* file = PakOpenData(path);
    if (!file)
        return false;
    PakClose(file);
    return true;
}

// May be called from either thread, so it only queues the report. The box or terminal line comes
// later from TellMissingPictures, which the main thread calls on every tick and at shutdown.
void CGameApp::ReportMissingImage(const std::string& path, const std::string& remark, bool inFolder)
{
    ++reportedMissing;
    const bool onMainThread =
        mainThreadId == std::thread::id() || std::this_thread::get_id() == mainThreadId;
    missingPictures.Add(path, remark, inFolder, !onMainThread);
}

void CGameApp::TellMissingPictures()
{
    // While the preload runs, Take is told that reports may still be incomplete; the end of the
    // preload or of the game lifts that.
    for (const std::string& line : missingPictures.Take(preloadEnded || shuttingDown))
        ShowMissingImage(line);
}

void CGameApp::ShowMissingImage(const std::string& text)
{
    // A damaged install may miss many pictures: one box a run, the rest on the terminal only.
    if (missingImageBoxShown)
    {
        // The text is in Windows-1251 like the game's paths, so it is converted for the terminal.
        Platform::WarningOutput::Write(Platform::Cp1251ToUtf8(text));
        return;
    }
    missingImageBoxShown = true;
    ShowError(text);
}

// Despite its name this does not end the game: it shows the error and returns, and the texts of
// that font are missing from the screen.
void CGameApp::ShowFatalError(const std::wstring& text)
{
    ShowErrorW(text + L"; the game goes on without this font, whose texts are not drawn");
}

std::unique_ptr<Image> CGameApp::LoadImageFromFile(const std::string& path)
{
    // The base returns a bare pointer that the caller must free, so it is wrapped at once; a
    // failed load comes out as an empty unique_ptr.
    return std::unique_ptr<Image>(VornAppBase::LoadImageFromFile(path, true));
}

std::unique_ptr<MemoryImage> CGameApp::MakeAtlasImage()
{
    return std::make_unique<DDImage>();
}

std::unique_ptr<Image> CGameApp::LoadFramePicture(const std::string& path)
{
    return LoadImageFromFile(path);
}

// ---------------------------------------------------------------------------
// The front end's dialogs

Font* CGameApp::SimpleFont()
{
    return simpleFont.get();
}

void CGameApp::AddGameDialog(int id, Dialog* dialog)
{
    AddDialogWithId(id, dialog);
    // The dialog must be among the widgets before it can take the keyboard, so the focus is set
    // after it is added.
    GetWidgetManager()->SetFocus(dialog);
}

void CGameApp::OpenUserManagerDialog()
{
    CUserManagerDialog::Open(*this);
}

void CGameApp::OpenCreateUserDialog()
{
    CCreateUserDialog::Open(*this);
}

void CGameApp::OpenDeleteUserDialog(const std::wstring& profileName)
{
    CDeleteUserDialog::Open(*this, profileName);
}

void CGameApp::OpenOptionsDialog()
{
    COptionsDialog::Open(*this);
}

// ---------------------------------------------------------------------------
// Levels

LevelType CGameApp::GetLevelType(const std::string& levelPath) const
{
    return ReadLevelType(levelPath);
}

// Moves to another level, with the checks first, so that a refused level leaves the current board
// untouched. The old board's leave calls come before the redirect is applied, because they may
// change the story that decides it. The new board is complete before it replaces the old one.
void CGameApp::ChangeLevel(const std::string& levelPath)
{
    // Once the end is asked, the target is only noted in the profile. With no board yet the switch
    // still goes through, so that the start has one.
    if (keepingAtEnd || (board && Platform::ShutdownRequest::Raised()))
    {
        KeepLevelAtEnd(levelPath);
        return;
    }
    LevelType type = LevelType::Xo;
    if (RefusesLevel(levelPath, type))
        return;
    if (board)
        LetBoardGo(levelPath);
    const std::string level = StoryRedirects::Apply(levelPath, story);
    const uint32_t started = Platform::TickCount();
    DebugOutput::Write("Level switch  = " + level + "\r\n");
    // The new board learns which looping sounds already play and can carry them on; ReplaceBoard
    // then stops those it does not want.
    const std::vector<std::string> playing =
        board ? board->GetPlayingLevelSounds() : std::vector<std::string>();
    // The wish to skip frame comics holds only for an unbroken run of them; any other type ends
    // it.
    if (type != LevelType::FrameComics)
        gSkipFrameComics = false;
    CBaseBoard* next = BoardFactory::Make(type, level, playing).release();
    // boardType still names the old board's kind here, so this test must stay above the line that
    // updates it. It catches a location that follows directly on a comic scene.
    if (auto* location = dynamic_cast<CXoBoard*>(next);
        location && (boardType == LevelType::Comics || boardType == LevelType::FrameComics))
        location->HoldClicksAfterScene();
    next->LoadLevelAudio();
    if (next->GetLevelPath() == kFlatLevel)
    {
        if (CDrawableObject* television = next->FindObject("telek"))
        {
            // On at the start; a player who switched it kept that (the board restored it).
            television->ToggleOpen(false);
            // Closed is the state in which the television is heard: opened sets its volume to 0,
            // closed to 1.
            SetSoundVolume(kTelevisionSound, television->IsOpened() ? 0.0f : 1.0f);
        }
    }
    boardType = type;
    levelHistory.push_back(level);
    // The pictures' surfaces go with the old board; the new board's first frame reuses them.
    if (display)
        display->RetireSurfaceCopies();
    ReplaceBoard(next);
    DebugOutput::Write("Level built   = " + std::to_string(Platform::TickCount() - started) +
                       " ms\r\n");
}

void CGameApp::KeepLevelAtEnd(const std::string& levelPath)
{
    // A read the signal stopped tells nothing against the level.
    std::string problem;
    // Only the problem text matters here; the type is dropped. A level that truly cannot be read
    // is not stored, so the player's last good level stays in the profile.
    ReadLevelType(StoryRedirects::Target(levelPath, story), &problem);
    UserProfile* profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if ((!problem.empty() && problem != Platform::PlainFile::kStopped) || !profile)
        return;
    const std::string level = StoryRedirects::Apply(levelPath, story);
    // Levels that do not count as a player's own, such as front-end screens, leave the stored one
    // as it is.
    if (CBaseBoard::IsPlayersLevel(level))
        profile->SetCurrentLevel(level);
}

// Tells the board that it is being left and saves the profiles when the way leads from a player's
// level to the main menu. Moves from level to level do not write the file here.
void CGameApp::LetBoardGo(const std::string& levelPath)
{
    board->OnLeave();
    if (!SamePath(levelPath, kMainMenuLevel) || !CBaseBoard::IsPlayersLevel(board->GetLevelPath()))
        return;
    // A level change asked for by GiveFoundItemNow is noted in the profile instead of starting a
    // second switch inside this one.
    keepingAtEnd = true;
    board->GiveFoundItemNow();
    keepingAtEnd = false;
    if (profiles)
        profiles->Save();
}

// Returns true when ChangeLevel must stop. A level is refused when its file cannot be read or when
// it closes a circle of "next_level" links; type is filled in from the redirected target in either
// case.
bool CGameApp::RefusesLevel(const std::string& levelPath, LevelType& type)
{
    const std::string target = StoryRedirects::Target(levelPath, story);
    std::string problem;
    type = ReadLevelType(target, &problem);
    // LoopsBack answers true only when there is a board, so its path can be used for the message.
    if (problem.empty() && LoopsBack(levelPath, target))
        problem = "the \"next_level\" of " + board->GetLevelPath() + " leads back to it";
    if (problem.empty())
        return false;
    // Left unread because the program is asked to end (a signal): no refusal to tell, and
    // nothing more to show.
    if (Platform::ShutdownRequest::Raised())
        return board != nullptr;
    if (!board)
    {
        // The first level is built whatever it holds; the end of the preload moves on.
        Platform::WarningOutput::Write("level " + target + " cannot be shown: " + problem +
                                       "; the main menu follows once the pictures are loaded");
        return false;
    }
    if (SamePath(target, kMainMenuLevel))
    {
        Platform::WarningOutput::Write("the main menu " + target + " cannot be shown: " + problem +
                                       "; the game ends");
        // No board is left to fall back on, so the game ends with a failure status for whoever
        // started it.
        exitStatus = 1;
        RequestShutdown();
        return true;
    }
    // insert reports whether the name is new, so each refused level is told once a run however
    // often the player tries it.
    if (refusedLevels.insert(target).second)
        Platform::WarningOutput::Write("level " + target + " cannot be shown: " + problem +
                                       "; the game shows the main menu");
    // The player is never left on a board that cannot move on.
    if (boardType != LevelType::MainMenu)
        ChangeLevel(kMainMenuLevel);
    // The switch to the menu above goes through this same check, and a menu that is refused ends
    // the game instead of trying again.
    return true;
}

// Follows the levels passed through "next_level" links alone. If A leads to B, B to C and C to A,
// the run grows to A, B, C, and the target A is found in it, so the step from C is refused. A
// level that names itself is caught at once. Going anywhere else empties the run.
bool CGameApp::LoopsBack(const std::string& levelPath, const std::string& target)
{
    if (!board || board->GetNextLevelPath().empty() || levelPath != board->GetNextLevelPath())
    {
        nextLevelRun.clear();
        return false;
    }
    // Asking twice from the same board must not enter it twice.
    if (nextLevelRun.empty() || nextLevelRun.back() != board->GetLevelPath())
        nextLevelRun.push_back(board->GetLevelPath());
    return std::any_of(nextLevelRun.begin(), nextLevelRun.end(),
                       [&](const std::string& level) { return SamePath(level, target); });
}

void CGameApp::ReplaceBoard(CBaseBoard* next)
{
    CBaseBoard* old = board;
    // The new board is current before the old one is taken apart, so whatever that sets off
    // reaches the new one.
    board = next;
    if (old)
    {
        old->StopSoundsNotIn(next->GetPlayingLevelSounds());
        old->MarkReplaced();
        GetWidgetManager()->RemoveWidget(old);
        // The change may have been asked for by the old board's own code, which is still running
        // further up the call chain, so it must not be deleted on the spot.
        DeferDeleteWidget(old);
    }
    board->Resize(0, 0, gScreenWidth, gScreenHeight);
    GetWidgetManager()->AddWidget(board);
    // A message the old board opened as it left (a mini-game's done text) stays in front.
    if (Widget* dialog = LowestOpenDialog())
        GetWidgetManager()->PutBehind(board, dialog);
    // Also takes the keyboard from a dialog left open in front.
    GetWidgetManager()->SetFocus(board);
}

// Walks the widget list, because dialogs is ordered by id and says nothing about which lies
// lowest. Placing the board behind the first one found puts it behind them all.
Widget* CGameApp::LowestOpenDialog()
{
    for (Widget* widget : GetWidgetManager()->Children())
        if (std::any_of(dialogs.begin(), dialogs.end(),
                        [&](const auto& entry) { return entry.second == widget; }))
            return widget;
    return nullptr;
}

void CGameApp::ForgetRememberedLevel()
{
    // Must come before the clearing below, which empties the remembered values that are to be kept
    // for the active player.
    if (keptProgress && profiles)
        keptProgress->KeepRemembered(profiles->GetActiveUserName());
    gRememberedFindList.clear();
    gRememberedPlaced.clear();
    gRememberedToggled.clear();
    gRememberedFoundBox.reset();
    gAutoStartLevel.clear();
}

void CGameApp::ForgetKeptProgress(const std::wstring& player)
{
    if (keptProgress)
        keptProgress->Take(player);
    // The box left unread is the active player's alone.
    if (profiles && player == profiles->GetActiveUserName())
        gRememberedFoundBox.reset();
}

void CGameApp::RecallKeptProgress()
{
    if (!keptProgress || !profiles)
        return;
    // What was kept is matched against both the player and the level the profile stands at, so the
    // profiles must be loaded first.
    if (const UserProfile* profile = profiles->GetActiveProfile())
        keptProgress->Recall(profiles->GetActiveUserName(), profile->GetCurrentLevel());
}

void CGameApp::ShowSaveFailure(const Platform::UserStoreFile::SaveFailure& failure)
{
    // The failure carries two UTF-8 texts, one as a plain line and one worded for the screen, and
    // both are widened for the error box.
    ShowErrorOnScreenW(Platform::Utf8ToWide(failure.line), Platform::Utf8ToWide(failure.onScreen));
}

} // namespace Vorn
