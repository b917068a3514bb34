/*
 * Sends the signals and Raise through one handler, whose flag is read with Pending and reset with
 * Clear.
 */
#include "platform/window/ShutdownSignals.h"

#include "platform/system/ShutdownRequest.h"
#include "platform/window/MessageBoxChild.h"

#include <atomic>
#include <csignal>

namespace Vorn::Platform
{

namespace
{
std::atomic<bool> gShutdownSignalled{false};
// A lock inside the store could deadlock if the handler interrupted its holder.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnShutdownSignal(int)
{
    gShutdownSignalled.store(true);
    ShutdownRequest::Raise();
    MessageBoxChild::EndFromSignal(); // a box shown meanwhile closes, so the program can end
}
} // namespace

void ShutdownSignals::Install()
{
    struct sigaction action = {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    // Lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

bool ShutdownSignals::Pending()
{
    return gShutdownSignalled.load();
}
// Resets this flag only; the ShutdownRequest raised with it is not touched here.
void ShutdownSignals::Clear()
{
    gShutdownSignalled.store(false);
}
void ShutdownSignals::Raise()
{
    OnShutdownSignal(SIGTERM);
}

} // namespace Vorn::Platform
