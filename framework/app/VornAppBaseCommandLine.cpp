/*
 * Splits the command line into name and value pairs and turns them into application state, chiefly
 * which demo to record or play. ParseCommandLine drops the program name, then
 * ParseCommandLineToken hands each pair to the virtual HandleCommandLineParam. Parameters act as
 * they arrive, so a later one can override the mode or demo file name set by an earlier one.
 */
#include "framework/app/VornAppBase.h"

#include "framework/app/CommandLine.h"
#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>

namespace Vorn
{

// ---------------------------------------------------------------------------
// Command line

void VornAppBase::ParseCommandLine()
{
    std::string rest;
    if (CommandLine::SplitOffProgramName(commandLine, rest))
        ParseCommandLineToken(rest);
    commandLineParsed = true;
}

void VornAppBase::ParseCommandLineToken(const std::string& text)
{
    CommandLine::Tokenize(text, [this](const std::string& name, const std::string& value)
                          { HandleCommandLineParam(name, value); });
}

// An override that adds parameters must handle its own names before calling this, since an unknown
// name ends the program here.
void VornAppBase::HandleCommandLineParam(const std::string& name, const std::string& value)
{
    int number = 0;
    // Checked before any state changes; the refusal does not return, so the branches below have a
    // valid number.
    if ((name == "-recnum" || name == "-playnum") && !CommandLine::ReadNumber(value, number))
        RefuseCommandLineParam(name + "=" + value);
    if (name == "-play")
    {
        playing = true;
        recording = false;
    }
    else if (name == "-recnum")
    {
        recording = true;
        playing = false;
        // Zero or a negative number falls back to 5.
        const int keep = number <= 0 ? 5 : number;
        const int highest =
            demoRecorder->FindNumberedDemo(GetAppDataFolder(), demoBaseName, keep, true);
        // If 7 is the highest number found, the recording goes to number 8.
        demoFileName = MakeUserPath(demoBaseName + std::to_string(highest + 1) + ".dmo");
    }
    else if (name == "-playnum")
    {
        playing = true;
        recording = false;
        // Counts back from the highest number: if that is 7, values 0 and 1 both play demo 7, and
        // 3 plays demo 5.
        const int back = std::max(number - 1, 0);
        const int highest =
            demoRecorder->FindNumberedDemo(GetAppDataFolder(), demoBaseName, 0, false);
        // Numbered demos are found, written and played in the per-user folder.
        demoFileName = MakeUserPath(demoBaseName + std::to_string(highest - back) + ".dmo");
    }
    else if (name == "-record")
    {
        recording = true;
        playing = false;
    }
    else if (name == "-demofile")
        demoFileName = MakeUserPath(value);
    else if (name == "-crash")
        crashRequested = true;
    else if (name == "-screensaver")
        screenSaver = true;
    else if (name == "-changedir")
        startFolder = value;
    else
        RefuseCommandLineParam(name);
}

void VornAppBase::RefuseCommandLineParam(const std::string& shown)
{
    // The command line comes from the system as UTF-8.
    ShowFatalErrorW(LookupText("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: ") +
                    Platform::Utf8ToWide(shown));
    RestoreDisplayAndExit(2);
}

} // namespace Vorn
