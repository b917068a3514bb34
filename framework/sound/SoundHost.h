#pragma once

#include <functional>
#include <string>

namespace Vorn
{

// The few services of the application that the sound code uses: the per-user data
// folder (where decoded sounds are cached) and the message box for failures. The
// application sets them during start-up; until then there is no cache folder and
// failures go to standard error.
class SoundHost
{
public:
    using ErrorReporter = std::function<void(const std::string& caption, const std::string& text)>;

    // The per-user data folder, ending with a separator; empty when there is none.
    static std::string AppDataFolder();
    static void SetAppDataFolder(std::string folder);

    static void ReportError(const std::string& caption, const std::string& text);
    // Null goes back to standard error.
    static void SetErrorReporter(ErrorReporter reporter);
};

} // namespace Vorn
