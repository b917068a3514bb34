#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Platform
{

// While one lives, the data files refused on its thread (see DataFileOpener::Tell) are not told
// at once: they are kept for a line of the caller's own, which takes why they were refused.
// What the caller leaves is told when the capture ends. Captures nest: the innermost keeps.
//
//   RefusalCapture refusals;
//   if (!Decode(path))
//       Write("the picture is missing" + refusals.TakeRemark() + "; ...");
class RefusalCapture
{
public:
    RefusalCapture();
    ~RefusalCapture();
    RefusalCapture(const RefusalCapture&) = delete;
    RefusalCapture& operator=(const RefusalCapture&) = delete;

    // Why files were refused, as a remark to put after the caller's own words:
    // " (load.png is a named pipe, not a plain file)", reasons of several files joined by "; ";
    // empty when none was. The files count as told about.
    std::string TakeRemark();

    // Keeps a refusal for the innermost capture on this thread; false when there is none.
    static bool Keep(std::string_view path, const std::string& problem);

private:
    struct Refusal
    {
        std::string path;
        std::string problem;
    };

    std::vector<Refusal> refusals;
    RefusalCapture* outer;
};

} // namespace Vorn::Platform
