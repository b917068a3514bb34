#include "platform/window/MessageBoxChild.h"

#include "platform/window/ShutdownSignals.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

// Shared by the program and the box's child (a page both see after the fork): the child's
// process id, and whether the program was asked to end. Each writes its own, then reads the
// other's, so whichever comes second ends the child.
struct Shared
{
    std::atomic<pid_t> child;
    std::atomic<bool> ending;
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

std::atomic<Shared*> gShared{nullptr};
std::atomic<pid_t> gParent{0};
thread_local bool tShowing = false; // on the thread that shows a box, copied into its child

void RestoreDefault(int signal)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

sigset_t EndSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : ShutdownSignals::kSignals)
        sigaddset(&signals, signal);
    return signals;
}

// Around the fork the end signals wait, so that the child takes them only once it has their
// default (the program's handler would merely note them in the child).
sigset_t gMaskBeforeFork;

extern "C" void BeforeFork()
{
    if (!tShowing)
        return;
    const sigset_t signals = EndSignals();
    pthread_sigmask(SIG_BLOCK, &signals, &gMaskBeforeFork);
}

extern "C" void AfterForkInProgram()
{
    if (tShowing)
        pthread_sigmask(SIG_SETMASK, &gMaskBeforeFork, nullptr);
}

// In the child, right after the fork: only async-signal-safe calls.
extern "C" void AfterForkInChild()
{
    Shared* shared = gShared.load();
    if (!tShowing || shared == nullptr)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const int signal : ShutdownSignals::kSignals)
        RestoreDefault(signal);
    pthread_sigmask(SIG_SETMASK, &gMaskBeforeFork, nullptr);
    // The program may have ended before the line above took effect.
    if (getppid() != gParent.load())
        _exit(1);
    shared->child.store(getpid());
    if (shared->ending.load())
        _exit(1);
}

void Prepare()
{
    void* page =
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return;
    gShared.store(new (page) Shared{});
    pthread_atfork(BeforeFork, AfterForkInProgram, AfterForkInChild);
}

} // namespace

void MessageBoxChild::Begin()
{
    static std::once_flag prepared;
    std::call_once(prepared, Prepare);
    if (Shared* shared = gShared.load())
        shared->child.store(0);
    gParent.store(getpid());
    tShowing = true;
}

void MessageBoxChild::End()
{
    tShowing = false;
    if (Shared* shared = gShared.load())
        shared->child.store(0);
}

void MessageBoxChild::EndFromSignal()
{
    Shared* shared = gShared.load();
    if (shared == nullptr)
        return;
    shared->ending.store(true);
    if (const pid_t child = shared->child.load(); child > 0)
        kill(child, SIGKILL);
}

} // namespace Vorn::Platform
