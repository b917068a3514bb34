#pragma once

#include <functional>
#include <string>

namespace Vorn
{

// How the sound code tells the user of a failure: the application's message box
// once the application sets a reporter, standard error until then.
class SoundHost
{
public:
    using ErrorReporter = std::function<void(const std::string& caption, const std::string& text)>;

    static void ReportError(const std::string& caption, const std::string& text);
    // Null goes back to standard error.
    static void SetErrorReporter(ErrorReporter reporter);
};

} // namespace Vorn
