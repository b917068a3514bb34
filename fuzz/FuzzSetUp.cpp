// Linked into every fuzz target: default flags and quiet warnings.

#include "platform/system/WarningOutput.h"

#include <vector>

namespace
{

// No input may make a single allocation above this. The largest legitimate one is a picture
// of the most pixels allowed (128 MiB); a picture sized by its sides alone would take 1 GiB.
char gMallocLimit[] = "-malloc_limit_mb=256";

} // namespace

// Flags given on the command line come after the defaults and so override them.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + 1, gMallocLimit);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    // Hostile inputs are reported by design; millions of lines would only slow the run.
    Vorn::Platform::WarningOutput::SetSink([](const std::string&) {});
    return 0;
}
