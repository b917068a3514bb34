#pragma once

#include "framework/diagnostics/CrashHost.h"

namespace Vorn
{

// The crash reporter as the application shell sees it. Catching faults and the
// report itself are not built yet: Install and Uninstall do nothing, and a crash
// asked for on the command line ends the program as an unhandled fault would.
class CrashReporter
{
public:
    static void Install();
    static void Uninstall();

    // The application the reporter reaches when something goes wrong; the
    // application's constructor sets it and its destructor clears it.
    static void SetApplication(CrashHost* app);
    static CrashHost* GetApplication();

    // "-crash": hands control to the reporter as an unhandled fault would.
    [[noreturn]] static void CrashOnRequest();
};

} // namespace Vorn
