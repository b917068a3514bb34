/*
 * Collects reports of missing pictures from several threads and turns them into few lines of text.
 * Add only queues an entry under the lock. Take moves the entries that are due out of the queue,
 * then groups them by remark and words one line a group with the lock released, so reporting
 * threads hardly wait. The set of folder reasons already told outlives each Take and is used
 * outside the lock, so Take belongs to one thread.
 */
#include "game/services/MissingPictureLog.h"

#include <algorithm>
#include <map>

namespace Vorn
{

namespace
{

// "нету картинки " in Windows-1251, the path, what happened (then why), what the game does.
constexpr const char* kMissingImageMessage = "\xED\xE5\xF2\xF3 \xEA\xE0\xF0\xF2\xE8\xED\xEA\xE8 ";

} // namespace

void MissingPictureLog::Add(const std::string& path, const std::string& remark, bool inFolder,
                            bool inPreload)
{
    std::lock_guard<std::mutex> guard(lock);
    pending.push_back({path, remark, inFolder, inPreload});
}

std::vector<std::string> MissingPictureLog::Take(bool preloadEnded)
{
    std::vector<Entry> due;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Entries due now move to the front and held marks the first that must wait. The stable
        // form keeps both parts in order of arrival, on which the order of the lines and the
        // picture named in each depend.
        const auto held = std::stable_partition(pending.begin(), pending.end(),
                                                [&](const Entry& entry)
                                                { return preloadEnded || !entry.inPreload; });
        due.assign(pending.begin(), held);
        pending.erase(pending.begin(), held);
    }
    // By reason, in the order the reasons came.
    struct Group
    {
        // Points into due, which must not change while the groups are in use.
        const Entry* first;
        size_t count;
    };
    std::vector<Group> groups;
    std::map<std::string, size_t> byRemark;
    for (const Entry& entry : due)
    {
        // The index offered is the one the next group will get; a remark seen before keeps its old
        // index. Remarks A, B, A give A with 2 and B with 1.
        const auto [at, added] = byRemark.emplace(entry.remark, groups.size());
        if (added)
            groups.push_back({&entry, 0});
        ++groups[at->second].count;
    }
    std::vector<std::string> lines;
    // insert succeeds only the first time, so a folder reason told by an earlier Take drops its
    // whole group, count included.
    for (const Group& group : groups)
        if (!group.first->inFolder || toldFolders.insert(group.first->remark).second)
            lines.push_back(Line(group.first->path, group.count, group.first->remark));
    return lines;
}

std::string MissingPictureLog::Line(const std::string& first, size_t count,
                                    const std::string& remark)
{
    if (count == 1)
        return kMissingImageMessage + first + ": the picture is missing" + remark +
               "; the game goes on without it";
    return kMissingImageMessage + first + " and " + std::to_string(count - 1) +
           " more: the pictures are missing, each for the same reason" + remark +
           "; the game goes on without them";
}

} // namespace Vorn
