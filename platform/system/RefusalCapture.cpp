/*
 * Holds back reports of refused files, thread by thread. Each living capture points to the one
 * before it, which makes a stack headed by a thread-local pointer, and a refusal goes into the
 * list of the head. Taking the remark empties that list and marks its paths as told; the
 * destructor tells whatever is left. Captures must therefore end in the reverse order of their
 * making, on the thread that made them.
 */
#include "platform/system/RefusalCapture.h"

#include "platform/system/DataFileOpener.h"

#include <algorithm>

namespace Vorn::Platform
{

namespace
{

thread_local RefusalCapture* tInnermost = nullptr;

// "load.png is a named pipe, not a plain file" from the path and "it is a named pipe, ...".
std::string Reason(const std::string& path, const std::string& problem)
{
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so a bare name is kept
    // whole.
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    constexpr std::string_view kIt = "it ";
    if (problem.compare(0, kIt.size(), kIt) == 0)
        return name + " " + problem.substr(kIt.size());
    return name + ": " + problem;
}

} // namespace

RefusalCapture::RefusalCapture() : outer(tInnermost)
{
    tInnermost = this;
}

RefusalCapture::~RefusalCapture()
{
    // Unlinked before the loop, so a Keep reached from Tell would land in the outer capture and
    // not in the list being walked.
    tInnermost = outer;
    for (const Refusal& refusal : refusals)
        DataFileOpener::Tell(refusal.path, refusal.problem);
}

std::string RefusalCapture::TakeRemark()
{
    std::string reasons;
    for (const Refusal& refusal : refusals)
    {
        reasons += (reasons.empty() ? "" : "; ") + Reason(refusal.path, refusal.problem);
        DataFileOpener::MarkTold(refusal.path);
    }
    refusals.clear();
    return reasons.empty() ? reasons : " (" + reasons + ")";
}

bool RefusalCapture::Keep(std::string_view path, const std::string& problem)
{
    if (tInnermost == nullptr)
        return false;
    std::vector<Refusal>& kept = tInnermost->refusals;
    // The first problem kept for a path wins; a repeat is dropped but still reported as kept.
    if (std::none_of(kept.begin(), kept.end(),
                     [&](const Refusal& refusal) { return refusal.path == path; }))
        kept.push_back({std::string(path), problem});
    return true;
}

} // namespace Vorn::Platform
