/*
 * Stores and looks up texts by key, and shows message boxes and errors. Each box sits between
 * BeginPopup and EndPopup, which set a flag for the window procedure and clean up input state
 * afterwards. In screen saver mode no box appears: the text goes to a file through
 * AppendScreenSaverError. Narrow strings are treated as Cp1251, and text for the window system is
 * converted to UTF-8.
 */
#include "framework/app/VornAppBase.h"

#include "framework/core/Strings.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <cstdio>
#include <ctime>

namespace Vorn
{

namespace
{

using namespace Platform;

} // namespace

// ---------------------------------------------------------------------------
// String table and popups

std::wstring VornAppBase::LookupText(const std::string& key, const std::wstring& defaultText) const
{
    const auto found = stringTable.find(key);
    return found == stringTable.end() ? defaultText : found->second;
}

void VornAppBase::SetText(const std::string& key, const std::wstring& text)
{
    stringTable[key] = text;
}

void VornAppBase::BeginPopup()
{
    // The flag is raised only in full screen; while it is set, QueueMessage sends messages to the
    // default handling instead of the queue.
    if (!windowedCurrent)
        popupActive = true;
}

void VornAppBase::EndPopup()
{
    if (!windowedCurrent)
        popupActive = false;
    // From here on the cleanup runs in windowed mode too: key and button releases may have gone to
    // the box, and without it they would still count as held.
    ResetFrameClock();
    ClearKeyState();
    if (widgetManager && widgetManager->GetHeldButtons() != 0)
    {
        widgetManager->ReleaseHeldButtons();
        windowSystem->ReleaseCapture();
    }
}

int VornAppBase::ShowMessageBoxW(const std::wstring& text, const std::wstring& caption,
                                 uint32_t type)
{
    if (screenSaver)
    {
        AppendScreenSaverError(Utf8ToCp1251(WideToUtf8(text)));
        return MessageBoxResult::Ok;
    }
    BeginPopup();
    const int result =
        windowSystem->ShowMessageBox(mainWindow, WideToUtf8(text), WideToUtf8(caption), type);
    EndPopup();
    return result;
}

int VornAppBase::ShowMessageBox(const std::string& text, const std::string& caption, uint32_t type)
{
    if (screenSaver)
    {
        AppendScreenSaverError(text);
        return MessageBoxResult::Ok;
    }
    BeginPopup();
    const int result =
        windowSystem->ShowMessageBox(mainWindow, Cp1251ToUtf8(text), Cp1251ToUtf8(caption), type);
    EndPopup();
    return result;
}

void VornAppBase::ShowFatalErrorW(const std::wstring& text)
{
    // Set before the branches, so the exit status is 1 whether the text ends up in a box or in the
    // file.
    exitStatus = 1;
    if (screenSaver)
    {
        AppendScreenSaverError(Utf8ToCp1251(WideToUtf8(text)));
        return;
    }
    BeginPopup();
    if (!shuttingDown)
        windowSystem->ShowMessageBox(mainWindow, WideToUtf8(text),
                                     WideToUtf8(LookupText("FATAL_ERROR", L"FATAL ERROR")),
                                     MessageBoxType::IconError);
    EndPopup();
}

void VornAppBase::ShowFatalError(const std::string& text)
{
    ShowFatalErrorW(Cp1251ToWide(text));
}

void VornAppBase::ShowError(const std::string& text)
{
    ShowErrorW(Cp1251ToWide(text));
}

void VornAppBase::ShowErrorW(const std::wstring& text)
{
    ShowErrorOnScreenW(text, text);
}

void VornAppBase::ShowErrorOnScreenW(const std::wstring& line, const std::wstring& onScreen)
{
    if (screenSaver)
    {
        AppendScreenSaverError(Utf8ToCp1251(WideToUtf8(line)));
        return;
    }
    // Written before the test below, so the line is output even when no box may be shown.
    WarningOutput::Write(WideToUtf8(line));
    if (shuttingDown || !windowSystem->ShowsMessageBoxes())
        return;
    BeginPopup();
    // Not the fatal errors' caption: the program goes on.
    windowSystem->ShowMessageBox(mainWindow, WideToUtf8(onScreen),
                                 WideToUtf8(LookupText("ERROR", L"Error")),
                                 MessageBoxType::IconError);
    EndPopup();
}

void VornAppBase::AppendScreenSaverError(const std::string& text)
{
    // The first successful open empties the file and later ones append. The flag is set only after
    // an open succeeds, so a failed first attempt is followed by another "w".
    FILE* file = OpenFileNoFollow("ScrError.txt", screenSaverFileStarted ? "a+" : "w");
    if (!file)
        return;
    screenSaverFileStarted = true;
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof(clock), "%H:%M:%S", &local);
    std::fprintf(file, "%s %s %u\n", text.c_str(), clock, TickCount());
    std::fclose(file);
}

} // namespace Vorn
