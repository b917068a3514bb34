#pragma once

#include <string>
#include <vector>

namespace Vorn::Test
{

// Runs a program as a child process and waits for it, at most a given time.
class ChildProcess
{
public:
    struct Outcome
    {
        bool timedOut = false;
        // Ended by a signal (its number), else 0.
        int signal = 0;
        // The exit status when it exited.
        int status = -1;
    };

    // arguments: without the program's name. environment: "NAME=value" entries set on
    // top of the current environment. folder: the working folder.
    static Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::string& folder,
                       int timeoutSeconds);
};

} // namespace Vorn::Test
