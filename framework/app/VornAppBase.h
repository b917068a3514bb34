#pragma once

#include "framework/app/AppDisplay.h"
#include "framework/app/DeferredQueue.h"
#include "framework/app/DemoHost.h"
#include "framework/app/DemoRecorder.h"
#include "framework/app/DeveloperOverlay.h"
#include "framework/core/Buffer.h"
#include "framework/core/Ratio.h"
#include "framework/core/Rect.h"
#include "framework/diagnostics/CrashHost.h"
#include "framework/diagnostics/ModValHost.h"
#include "framework/diagnostics/TransferDemoHost.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/SaturationTable.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/system/RegistryStore.h"
#include "platform/window/WindowSystem.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace Vorn
{

class AppResourceHost;
class DemoPlaybackControls;
class Dialog;
class Image;
class MusicInterface;
class ResourceManager;
class SoundManager;
class Widget;

// The framework's application object. Exactly one exists; the game derives from it.
// It makes and wires the layers below: the display, the widget manager, sound, music,
// the resource manager and demos. The layers below reach it only through the host
// interfaces they declare: WidgetHost, CrashHost and ModValHost here, ResourceHost
// through its AppResourceHost, DisplayHost and ImageHost through its AppDisplay; the
// demo recorder and the HTTP client's demo reach it through DemoHost and TransferDemoHost.
// Its code is split by section: VornAppBase.cpp holds construction,
// VornAppBase<Section>.cpp the rest.
class VornAppBase : public ButtonListener,
                    public WidgetHost,
                    public CrashHost,
                    public ModValHost,
                    private DemoHost,
                    private TransferDemoHost
{
public:
    using WindowHandle = Platform::WindowHandle;

    // windowSystem null: the SDL window system, owned by the application.
    explicit VornAppBase(Platform::WindowSystem* windowSystem = nullptr);
    virtual ~VornAppBase();
    VornAppBase(const VornAppBase&) = delete;
    VornAppBase& operator=(const VornAppBase&) = delete;

    // Button and dialog listener side.
    void ButtonPressedClicks(int id, int clicks) override { ButtonPressed(id); }
    void ButtonPressed(int id) override {}
    void ButtonReleased(int id) override {}
    void ButtonHeldTick(int id) override {}
    void ButtonHoverEnter(int id) override {}
    void ButtonHoverLeave(int id) override {}
    void ButtonHoverMove(int id, int x, int y) override {}
    // Dialog buttons 1000 and 1001 arrive as ButtonPressed/Released(dialog id + 2000 / + 3000).
    void DialogButtonPressed(int dialogId, int buttonId) override;
    void DialogButtonReleased(int dialogId, int buttonId) override;

    // What the widgets read of the application (the cursor, clipboard, loop and dialog
    // calls of the widget host are below with their sections).
    bool IsTabletPc() override { return tabletPc; }
    int ScreenWidth() override { return width; }
    int ScreenHeight() override { return height; }
    bool IsScreen3D() override { return is3D; }

    // Main loop and frame pacing.
    virtual bool PaceFrame(bool allowSleep);
    virtual void UpdateTick();
    virtual bool UpdateStep();
    virtual void SmoothUpdate(float fraction);
    virtual bool Draw();
    virtual void Redraw(const Rect* area);
    // The main window lost its picture (exposed, restored): the next present shows it whole,
    // even when the frame did not change.
    void NoteWindowPictureLost();
    // Developer overlays, drawn while the statistics overlay is on: the frame rate, the
    // mouse position, and while playing the playback time left.
    void DrawFpsOverlay();
    void DrawMouseOverlay(int x, int y);
    void DrawDemoTimeOverlay();
    // In a window (never as a screensaver), blanks the screen once the desktop has been idle
    // for nearly its screensaver's timeout, so that the screensaver can start over a still
    // window, and ends the blanking on input.
    void CheckIdleBlanking(uint32_t now);
    // The frame-rate measurement starts again (the overlay was switched on).
    void RestartFpsOverlay();
    virtual void RunMainLoop();
    bool StepLoop(bool* updated) override;
    virtual bool RunUntilUpdate();
    virtual void OnLoadingComplete() {}
    virtual void LoadingThreadWork() {}
    void ProcessDeferredDeletes();
    void AccumulateFrameTime();
    void ResetFrameClock();
    void StartLoadingThread();
    void StartCursorThread();
    void WaitForLoadingThread();

    // Window, screen modes and cursors.
    virtual void CreateMainWindow();
    virtual void RefreshCursor();
    virtual void RebuildImageSurfaces();
    virtual void PurgeImageBits();
    virtual void ReleaseImageSurfaces();
    virtual void SwitchScreenMode(bool wantWindowed, bool want3D, bool force);
    virtual void SwitchWindowed(bool wantWindowed);
    virtual void ResetScreenMode();
    virtual void OnBeforeDisplayReset() {}
    virtual void OnAfterDisplayReset() {}
    int ResetDisplay();
    void SetCursor(int number) override;
    int GetCursor() const { return cursorNumber; }
    void EnableCustomCursors(bool on);
    // The system cursor over the main window, in the coordinates of its mouse messages; false
    // when it lies over another window or none.
    bool GetSystemCursorPos(int& x, int& y) const;
    // Moves the system cursor to that place of the main window.
    void SetSystemCursorPos(int x, int y);
    // Images on the display; the caller owns them. Null without a display.
    virtual Image* LoadImageFromFile(const std::string& path, bool recomputeAlpha);
    Image* CopyImageRect(Image* image, const Rect& rect);
    Image* CopyImage(Image* image);
    // Numbers above 12 (negative ones too) are ignored.
    void SetCursorImage(int number, Image* image);
    void InitDirectDraw(bool on, bool restart);
    void SetVideoOnlyDraw(bool on);
    bool Is3DAccelerated() const;
    // The display's 3-D test recorded no failure reason; neither a reason nor a warning.
    bool Is3DTestPassed() const;
    bool Is3DTestClean() const;
    // The display's 3-D test has just reached a verdict no stored record gave.
    virtual void OnNew3DVerdict() {}

    // Start-up and shutdown.
    virtual void Init();
    virtual void Start();
    virtual void RequestShutdown();
    // During long work on the main thread (a level's pictures): answers the desktop, shows the
    // frame again where the window lost it, and once the window is closed asks long work to
    // stop at its next step (the close itself waits in the queue, and ends the run as usual).
    void AnswerDesktopWhileBusy();
    virtual void OnPreInit() {}
    virtual void OnBeforeDisplayInit() {}
    virtual void OnInitComplete() {}
    virtual void OnShutdown() {}
    virtual void OnMainLoopExit() {}
    virtual void HandleNotifyMessage(uint32_t wParam, int32_t lParam);
    // A start that does not hold its save folder's lock ends (unless single instances are off).
    virtual void HandleSecondInstance(Platform::SingleInstance::Outcome lock);
    virtual bool KeepCurrentDirectory(const std::string& folder) { return false; }
    virtual std::string GetProductVersion(const std::string& executablePath);
    virtual bool OpenUrl(const std::string& url, bool shutDownAfterwards);
    virtual void OnUrlOpened(const std::string& url);
    virtual void OnOpenUrlFailed(const std::string& url);
    [[noreturn]] void RestoreDisplayAndExit(int code);
    // What the program ends with when it ends normally: 1 once a fatal error was shown.
    int GetExitStatus() const { return exitStatus; }
    // Screensaver mode: sees every message first; true when it consumed the message
    // with the result written.
    bool CheckScreenSaverPassword(const DeferredMessage& message, int32_t& result);
    bool IsScreenSaver() const { return screenSaver; }

    // Command line.
    virtual void ParseCommandLine();
    virtual void ParseCommandLineToken(const std::string& text);
    virtual void HandleCommandLineParam(const std::string& name, const std::string& value);
    // The command line ParseCommandLine reads (program name first).
    void SetCommandLine(const std::string& line) { commandLine = line; }

    // Window procedure and deferred messages.
    virtual int32_t MainWindowProc(const DeferredMessage& message);
    bool PumpDeferredMessage();
    void UpdateFocus();
    void ClearKeyState();
    virtual bool HandleSysChar(wchar_t character);
    // The developer keys; true when the key was used up.
    virtual bool HandleDebugKey(uint32_t key);
    virtual bool PreviewKeyDown(uint32_t key, bool ctrl, bool alt) { return false; }
    virtual bool AllowRestore() { return !disabled; }
    virtual void OnGotFocus() {}
    virtual void OnLostFocus() {}
    virtual void OnCloseRequest() {}

    // String table and popups.
    std::wstring LookupText(const std::string& key, const std::wstring& defaultText) const;
    void SetText(const std::string& key, const std::wstring& text);
    virtual void BeginPopup();
    virtual void EndPopup();
    virtual int ShowMessageBoxW(const std::wstring& text, const std::wstring& caption,
                                uint32_t type);
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, uint32_t type);
    virtual void ShowFatalErrorW(const std::wstring& text);
    virtual void ShowFatalError(const std::string& text);
    // An error the program goes on after (a missing picture), narrow text in Windows-1251:
    // one line on the terminal, and an error box where boxes are seen, captioned by the string
    // table's "ERROR" (default "Error"); the exit status stays as it is.
    virtual void ShowError(const std::string& text);
    virtual void ShowErrorW(const std::wstring& text);
    // An error whose line goes out as it is, shown on the screen as onScreen.
    void ShowErrorOnScreenW(const std::wstring& line, const std::wstring& onScreen);
    virtual void AppendScreenSaverError(const std::string& text);
    virtual void DeferDeleteWidget(Widget* widget);

    // Dialogs by id. The application owns the dialogs it shows; removing one deletes it
    // through the deferred-delete list.
    virtual Dialog* MakeDialog(int id, bool modal, const std::wstring& header,
                               const std::wstring& lines, const std::wstring& footer,
                               int buttonMode);
    virtual Dialog* ShowDialog(int id, bool modal, const std::wstring& header,
                               const std::wstring& lines, const std::wstring& footer,
                               int buttonMode);
    virtual Dialog* FindDialog(int id);
    virtual void AddDialog(Dialog* dialog);
    virtual void AddDialogWithId(int id, Dialog* dialog);
    virtual bool RemoveDialog(Dialog* dialog);
    bool RemoveDialogById(int id) override;
    virtual bool RemoveDialogEx(int id, bool removeWidget, bool doDelete);
    virtual int GetDialogCount();
    virtual void OnModalDialogAdded() {}
    virtual void OnModalDialogRemoved() {}

    // Sound.
    virtual MusicInterface* CreateMusicInterface(WindowHandle window);
    virtual void PlaySamplePanned(int id, int pan);
    virtual void PlaySample(int id);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume() { return musicVolume; }
    virtual double GetSfxVolume() { return sfxVolume; }
    virtual bool IsMuted() { return muteCount > 0; }
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);

    // Clipboard.
    void CopyToClipboard(const std::string& text);
    std::string GetClipboardText();
    // Wide text carried whole (UTF-8 at the system clipboard), so any letters survive.
    void CopyToClipboardW(const std::wstring& text) override;
    std::wstring GetClipboardTextW() override;

    // Registry settings. A value name with backslashes names a value in a subkey.
    virtual void SaveSettings();
    virtual void LoadSettings();
    bool WriteRegistryValue(const std::string& name, uint32_t type, const uint8_t* data,
                            uint32_t size);
    bool WriteRegistryString(const std::string& name, const std::string& text);
    bool WriteRegistryInt(const std::string& name, int32_t value);
    bool WriteRegistryBool(const std::string& name, bool value);
    // size: the capacity of data on entry, the value's size on success.
    bool ReadRegistryValue(const std::string& name, uint32_t& type, uint8_t* data, uint32_t& size);
    bool ReadRegistryInt(const std::string& name, int32_t& value);
    bool ReadRegistryBool(const std::string& name, bool& value);
    void DeleteRegistryValue(const std::wstring& name);
    bool ReadFileToBuffer(const std::string& path, Buffer& buffer);
    bool FileExists(const std::string& path);
    virtual double GetLoadingProgress();
    // The settings store; made for the product on first use unless one was set.
    void SetRegistryStore(std::unique_ptr<Platform::RegistryStore> store);
    Platform::RegistryStore& GetRegistryStore();

    // Developer diagnostics, written into the per-user folder: screenshots
    // "_screenshots/imageN.png", the image dump "_dump/imagelist.html"; the video
    // statistics are shown in a message box.
    virtual void SaveScreenshot();
    virtual void DumpImageList();
    virtual void GetVideoStats();

    // Crash hooks (CrashHost). OnCrash, AppendCrashReportText and CloseDemoForCrash run
    // inside the fault handler: only the crashed flag is set there, since hiding the
    // window, silencing the music and changing the cursor are not safe in a signal
    // handler (the crashed process ends once the reporter has the report, which takes
    // its window and sound with it).
    void OnCrash() override;
    // The application's state lines: product, version, time since start, full-screen
    // state and main thread id, each ended by "\r\n".
    std::string GetCrashReportText();
    void AppendCrashReportText(FixedText& text) override;
    const char* CloseDemoForCrash() override;
    const std::string& GetCrashProductName() override { return productName; }
    const std::string& GetCrashProductVersion() override { return productVersion; }
    // The live-tuning messages: a message box without an owner window.
    void ShowModValMessage(const std::string& text, const std::string& title,
                           ModValHost::Icon icon) override;
    void AddCrashReportFields(std::map<std::string, std::string>& fields) override {}
    std::string GetCrashReportExtra() override { return {}; }
    virtual bool SpareQuery(uint32_t a, uint32_t b) { return false; }

    // Demo recording and playback. The recorder works on demoBuffer; demos are asked
    // and answered on the main thread only: calls from other threads (the loading thread)
    // get the live answer and are not recorded.
    void SetDemoRecorder(std::unique_ptr<DemoRecorder> recorder);
    DemoRecorder& GetDemoRecorder() { return *demoRecorder; }
    DemoPlaybackControls& GetPlaybackControls() { return *playbackControls; }
    // Writes demoFileName when recording.
    void WriteDemoFile();
    // Recorded while recording, replaced by the recorded data while playing.
    void DemoSyncBuffer(Buffer& buffer);
    void DemoSyncString(std::string& text);
    void DemoSyncBool(bool& flag);
    // The playback dispatcher: performs the commands due at the current update.
    void ReplayDemoCommands();
    // The widget manager; always one (null makes a plain one again).
    WidgetManager* GetWidgetManager() { return widgetManager.get(); }
    void SetWidgetManager(std::unique_ptr<WidgetManager> manager);
    // The screen the display is made on (the caller keeps it); null, the default, is the
    // SDL screen. Set before the main window is made.
    void SetScreenDevice(Platform::ScreenDevice* device) { screenDevice = device; }
    // Likewise the 3-D device; null, the default, is SDL's renderer on the main window.
    void SetDevice3D(Platform::Device3D* device) { device3D = device; }
    Platform::WindowSystem& GetWindowSystem() { return *windowSystem; }
    SoundManager* GetSoundManager() { return soundManager.get(); }
    // Replaces the sound manager Init makes (tests give one on a memory device).
    void SetSoundManager(std::unique_ptr<SoundManager> manager);
    MusicInterface* GetMusicInterface() { return musicInterface.get(); }

    // The registry key path of the settings, "" when the registry is off.
    std::string RegistryKeyPath() const;

    // Names and folders.
    uint32_t randomSeed = 0;
    std::string secondName;
    std::string makerFolder;
    std::string productName = "Product";
    std::wstring windowTitle = L"VornApp";
    std::string registryKey;
    std::string startFolder;
    bool commandLineParsed = false;
    int exitStatus = 0;

    // Window and display preferences.
    int preferredX = -1;
    int preferredY = -1;
    int width = 640;
    int height = 480;
    int fullScreenBits = 16;

    // Sound.
    double musicVolume = 0.85;
    double sfxVolume = 0.85;
    double savedMusicVolume = 0;
    double savedSfxVolume = 0;
    bool noSound = false;
    bool useFmod = false;
    int muteCount = 0;
    int autoMuteCount = 0;
    bool mutedForFastForward = false;
    bool muteOnFocusLoss = true;

    // Single instance and system integration.
    bool singleInstance = true;
    uint32_t notifyMessage = 0;
    std::map<int, Dialog*> dialogs;
    std::list<Dialog*> dialogOrder;
    std::thread::id mainThreadId;
    // The system's number of the main thread, as crash reports name threads.
    uint64_t mainSystemThreadId = 0;
    std::atomic<bool> crashed{false};
    std::atomic<bool> shuttingDown{false};
    bool leaveLoop = false;
    bool windowed = true;
    bool windowedCurrent = true;
    bool forcedFullScreen = false;
    bool windowedRefused = false;
    bool initialised = false;
    uint32_t timeLoaded = 0;
    WindowHandle mainWindow = 0;
    WindowHandle hiddenWindow = 0;
    bool screenSaver = false;
    bool allowMonitorPowerOff = true;
    DeferredQueue deferredMessages;
    bool popupActive = false;
    bool videoOnlyDraw = false;
    bool settingsLoaded = false;
    std::string productVersion;

    // The display; made with the first main window.
    std::unique_ptr<AppDisplay> display;

    // Cursors.
    std::array<Image*, 13> cursorImages{};
    int cursorNumber = 0;
    bool systemCursorShown = true;
    bool customCursors = false;
    bool forceDraw = false;

    // URL opening.
    bool urlPending = false;
    bool shutDownAfterUrl = false;
    std::string pendingUrl;
    uint32_t urlTime = 0;
    uint32_t lastTimerTick = 0;
    uint32_t timerRunStart = 0;

    // Images: additive drawing looks the sum of two channels up in the saturation table,
    // the one graphics draws with.
    using SaturationEntries = SaturationTable::Entries;
    static constexpr SaturationEntries MakeSaturationTable() { return SaturationTable::Make(); }
    const SaturationEntries& saturationTable = SaturationTable::Table();

    // Main loop and frame pacing.
    int updatesSinceDraw = 0;
    int frameTime = 10;
    bool inDraw = false;
    bool lastDrawSkipped = false;
    bool updatedSinceDraw = true;
    double updateFraction = 0;
    double timeAccumulator = 0;
    uint32_t lastAccumulateTime = 0;
    uint32_t lastScreenModeChange = 0;
    uint32_t lastInputTime = 0;
    // Idle blanking: nothing is updated, drawn or presented while blanked.
    bool idleBlanked = false;
    bool screenSaverActive = true;
    uint32_t idleBlankDelay = 58000;
    uint32_t lastIdleCheck = 0;
    uint32_t lastScreenSaverRead = 0;
    int sleepCount = 0;
    std::atomic<int> drawCount{0};
    int updateCount = 0;
    int loopState = 0;
    int loopDepth = 0;
    double speed = 1.0;
    bool paused = false;
    int demoTargetUpdate = 0;
    bool fastForward = false;
    bool singleStep = false;
    uint32_t lastDrawTime = 0;
    std::atomic<uint32_t> nextDrawTime{0};
    int stepMode = 0;
    std::list<std::pair<int, Widget*>> deferredDeletes;
    bool mouseInside = false;
    bool running = false;
    bool active = true;
    bool minimised = false;
    bool minimisedRaw = false;
    bool disabled = false;
    bool hasFocus = true;
    int drawTime = 0;
    int presentTime = 0;
    bool statisticsOverlay = false;
    int overlayKind = 0;
    // The overlays' font and images (after the display: they go first).
    std::unique_ptr<Font> overlayFont;
    DeveloperOverlay statsOverlay; // the frame rate or the mouse position
    DeveloperOverlay demoTimeOverlay;
    int fpsFrameCount = 0;
    bool fpsRestarted = false;
    uint32_t lastDemoTimeOverlay = 0;
    bool startLoadingThread = true;
    std::atomic<bool> loadingStarted{false};
    std::atomic<bool> loadingDone{false};
    bool loadingNoticed = false;
    bool loadingBoost = false;
    std::atomic<bool> shutdownFromOtherThread{false};
    std::atomic<bool> cursorThreadRunning{false};
    bool previousRunEndedNormally = true;
    std::atomic<int> loadingTotal{0};
    std::atomic<int> loadingDoneCount{0};
    bool displayLost = false;
    uint32_t displayRetryTime = 0;

    // Demo.
    bool recording = false;
    bool playing = false;
    bool closedByUser = false;
    std::string demoBaseName = "vornapp";
    std::string demoFileName = "vornapp.dmo";
    // "-crash" was given: Init faults once the demo file is checked (a fault writes the demo).
    bool crashRequested = false;
    Buffer demoBuffer;
    std::atomic<int> demoMouseX{0};
    std::atomic<int> demoMouseY{0};
    bool developerKeys = false;
    bool ctrlDown = false;
    bool altDown = false;

    // Display and 3-D options.
    bool pageFlipping = true;
    bool tabletPc = false;
    int refreshRate = 100;
    bool smoothUpdates = false;
    bool tooSlowForVSync = false;
    int lateSecondCount = 0;
    uint32_t lateSecondTime = 0;
    int lateUpdateCounter = 0;
    bool waitForVSync = false;
    bool timedVSyncInWindow = true;
    bool changed3D = false;
    bool autoEnable3D = false;
    bool test3D = false;
    bool is3D = false;
    int minVideoMemory = 6;
    int recommendedVideoMemory = 14;
    bool wholeScreenDisplay = false;
    Rect placement;
    bool keepAspectRatio = false;
    Ratio aspectRatio{4, 3};

protected:
    // A request to end (a signal) met during start-up ends the start there: the program shuts
    // down instead of going on. True when it did.
    bool EndsDuringStart();
    // Name rules of the per-user folder: absolute when it starts with "/" or has the
    // drive or share form ("x:" or "\\" as the third character).
    static bool IsAbsoluteName(const std::string& name);
    std::string MakeUserPath(const std::string& name) const;
    // The per-user folder as a host path without a separator at its end; empty when unknown.
    static std::string UserFolder();
    // The files the program keeps for the user, as host paths (the settings; the game adds the
    // players' progress): no demo is written over them, their temporaries or their copies set
    // aside.
    virtual std::vector<std::string> OwnFiles();

private:
    // What the demo recorder asks of the application.
    int DemoUpdateCount() const override { return updateCount; }
    bool DemoShutdownStarted() const override { return shuttingDown; }
    uint32_t DemoRandomSeed() const override { return randomSeed; }
    const std::string& DemoProductVersion() const override { return productVersion; }
    void PerformDemoEvent(const DemoEvent& event) override;
    // What the HTTP client asks of the demo (transfer results), on the main thread.
    bool IsRecordingDemo() override;
    bool IsPlayingDemo() override;
    Buffer& DemoStream() override { return demoBuffer; }
    void WriteDemoTiming() override;
    bool ReadDemoTiming() override;
    int PendingDemoCommand() override;
    bool IsPendingDemoCommandCompact() override;
    void ConsumePendingDemoCommand() override;
    // Demos record and replay on the main thread (or before it is known).
    bool OnDemoThread() const;
    // The line telling that the demo file was not written, for the errno its writer left;
    // composed without allocating (the fault handler tells it too).
    static const char* DemoNotWrittenLine(const char* path, int error);
    // A demo file of a name too long for the system, or, to be recorded, over a file the program
    // keeps, is refused in one line and the program ends with status 2; one to be recorded
    // outside the per-user folder is said in one line.
    void CheckDemoFilePlace();
    [[noreturn]] void RefuseDemoFile(const std::string& line);
    void RecordDemoMessage(const DeferredMessage& message);
    // The live and the replayed activation and minimising take the same steps.
    void ApplyActivation();
    void ApplyMinimised(bool nowMinimised);
    // The overlays of this frame, and their copy onto the drawn screen.
    void DrawOverlays();
    void CopyOverlaysToScreen();
    void ShowOverlay(DeveloperOverlay& overlay, const char* text);
    void EndIdleBlanking();

    void HandleMouseMessage(const DeferredMessage& message);
    void HandleTimerTick();
    // A remapped mouse position lies on the game's picture.
    bool InsideGame(int x, int y) const;
    // The system cursor's position, remapped from the main window onto the game's picture (in
    // full screen the picture fills only part of the window); false when it lies off the
    // picture.
    bool CursorOverGame(int& x, int& y) const;
    void HandleKeyDown(const DeferredMessage& message);
    int32_t DefaultHandling(const DeferredMessage& message);
    int32_t QueueMessage(const DeferredMessage& message);
    bool IsOwnWindow(WindowHandle window) const;
    void RunLateFrameDetector(uint32_t t0);
    bool RunFastPath(double frameMs, double updateStep);
    void RunOwedUpdates(double updateStep, bool countUpdates);
    void NoticeLoadingDone();
    static void LoadingThreadMain(VornAppBase* app);
    static void CursorThreadMain(VornAppBase* app);
    void SplitRegistryName(const std::string& name, std::string& key, std::string& value) const;
    // The "CrashReportServer" setting, read as the user wrote it (never from a demo).
    void LoadCrashReportServer();
    void PlaceWindow(Platform::WindowParams& params);
    // The FAILED_INIT_DIRECTDRAW text with the result's name and the display's error (or why
    // there is no window); exits.
    [[noreturn]] void FailDisplayStart(int result);
    // The fatal error INVALID_COMMANDLINE_PARAM with the text shown; exits.
    [[noreturn]] void RefuseCommandLineParam(const std::string& shown);
    bool IsDialogShown(const Dialog* dialog) const;
    void DeleteAllDialogs();

    std::unique_ptr<Platform::WindowSystem> ownedWindowSystem;
    Platform::WindowSystem* windowSystem = nullptr;
    std::unique_ptr<Platform::RegistryStore> registryStore;
    std::unique_ptr<DemoRecorder> demoRecorder;
    std::unique_ptr<DemoPlaybackControls> playbackControls;
    std::unique_ptr<WidgetManager> widgetManager;
    Platform::ScreenDevice* screenDevice = nullptr;
    Platform::Device3D* device3D = nullptr;
    std::unique_ptr<SoundManager> soundManager;
    std::unique_ptr<MusicInterface> musicInterface;
    // The manager's host before the manager: the manager lets go of its resources first.
    std::unique_ptr<AppResourceHost> resourceHost;
    std::unique_ptr<ResourceManager> resourceManager;
    std::map<std::string, std::wstring> stringTable;
    std::string commandLine;
    std::thread loadingThread;
    std::thread cursorThread;
    bool screenSaverFileStarted = false;
    bool screenSaverClosing = false;
    bool screenSaverCursorKnown = false;
    int screenSaverCursorX = 0;
    int screenSaverCursorY = 0;
    int screenSaverMoves = 0;
    uint32_t lastMonitorPowerTime = 0;
    bool monitorPowerSeen = false;
    bool fastPathEverEntered = false;
    uint32_t fastPathTick = 0;
    bool firstWindow = true;
};

// The one application object; set by its constructor, cleared by its destructor.
extern VornAppBase* gAppBase;

} // namespace Vorn
