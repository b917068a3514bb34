/*
 * Builds the argument and environment arrays, forks, and polls the child until it ends or the
 * deadline passes. An exit, a signal and a timeout each fill a different field of the outcome.
 */
#include "tests/platform/crash/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace Vorn::Test
{

ChildProcess::Outcome ChildProcess::Run(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& environment,
                                        const std::string& folder, int timeoutSeconds)
{
    std::vector<char*> argv;
    std::vector<std::string> owned = arguments;
    owned.insert(owned.begin(), program);
    // The pointers are taken only once the list is complete, as an insertion could move the
    // strings they point into.
    for (std::string& argument : owned)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The current environment, with the given entries in place of those of their names.
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string variable = *entry;
        // The name keeps its '=', so a given "PATH=x" replaces PATH but leaves PATHS alone.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : environment)
            replaced = replaced || given.compare(0, name.size(), name) == 0;
        if (!replaced)
            variables.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // Both arrays are ready before the fork, which leaves the child only system calls to make.
    const pid_t child = fork();
    if (child == 0)
    {
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        // No search through PATH takes place, and a relative program path is resolved from the new
        // working folder. A failure shows up as status 127, a bad folder as 126.
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(child, SIGKILL);
            // Collects the killed child so that no zombie stays behind; signal and status keep
            // their defaults.
            waitpid(child, &status, 0);
            outcome.timedOut = true;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    else
        outcome.status = WEXITSTATUS(status);
    return outcome;
}

} // namespace Vorn::Test
