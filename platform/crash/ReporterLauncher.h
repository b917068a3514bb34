#pragma once

namespace Vorn::Platform
{

// Starts the program's own file again, from inside a fault handler, to show the crash
// report in a fresh process; and lets the crashed process wait until the new one has
// taken over the report.
class ReporterLauncher
{
public:
    // The descriptor through which the started program gives notice.
    static constexpr int kNoticeDescriptor = 3;

    // Starts the program (ModuleLookup::Prepare must have run) with the arguments,
    // the first of which is its name, ended by a null. It inherits the working folder,
    // the environment and the standard streams, gets the notice pipe as descriptor 3
    // and no other descriptor. Safe inside a fault handler. Returns the descriptor to
    // wait on, -1 when nothing could be started.
    static int Launch(const char* const* arguments);
    // Waits until the started program gives notice or ends, or timeoutMs passes; then
    // closes the descriptor.
    static void WaitForNotice(int descriptor, int timeoutMs);

    // In the started program: gives notice and closes the descriptor.
    static void GiveNotice(int descriptor);
};

} // namespace Vorn::Platform
