/*
 * Keeps a map from address to size, file and line under one lock, and turns what is left in it
 * into a text report. Adding and removing touch just the map; the report walks it in address order
 * and sends the same lines to a file and to DebugOutput. The destructor checks writeReport for a
 * last report, then empties the map.
 */
#include "framework/core/AllocationTracker.h"

#include "framework/core/DebugOutput.h"
#include "platform/system/FileSystem.h"

#include <cstdio>
#include <ctime>

namespace Vorn
{

namespace
{
// Built at program load, like the other process-wide services.
AllocationTracker& gTracker = AllocationTracker::Instance();
} // namespace

AllocationTracker& AllocationTracker::Instance()
{
    static AllocationTracker tracker;
    return tracker;
}

AllocationTracker::AllocationTracker()
{
    enabled = true;
}

AllocationTracker::~AllocationTracker()
{
    // The report has to come before enabled is cleared, because WriteLeakReport returns at once
    // when it is false.
    if (writeReport)
        WriteLeakReport();
    std::lock_guard guard(lock);
    enabled = false;
    allocations.clear();
}

void AllocationTracker::Add(uintptr_t address, int32_t size, const std::string& file, int32_t line)
{
    // A second add for the same address replaces the earlier entry.
    std::lock_guard guard(lock);
    if (enabled)
        allocations[address] = {size, file, line};
}

void AllocationTracker::Remove(uintptr_t address)
{
    std::lock_guard guard(lock);
    allocations.erase(address);
}

void AllocationTracker::WriteLeakReport(const std::string& path)
{
    std::lock_guard guard(lock);
    if (!enabled)
        return;
    // Opened before any output, so without the file the debugger output gets no report either.
    FILE* file = Platform::OpenFileNoFollow(path, "w");
    if (!file)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof(stamp), "%a %b %e %H:%M:%S %Y\n", &local);
    const std::string header = std::string("Memory Leak Report for ") + stamp;
    std::fputs(header.c_str(), file);
    DebugOutput::Write("\n");
    DebugOutput::Write(header);
    // Wider than the int32_t sizes, so that adding many of them does not overflow.
    long long total = 0;
    for (const auto& [address, entry] : allocations)
    {
        char line[512];
        std::snprintf(line, sizeof(line), "%s(%d) : Leak %d byte%s\n", entry.file.c_str(),
                      entry.line, entry.size, entry.size > 1 ? "s" : "");
        DebugOutput::Write(line);
        std::fputs(line, file);
        total += entry.size;
    }
    const char* rule = "-----------------------------------------------------------\n";
    std::fputs(rule, file);
    DebugOutput::Write(rule);
    char summary[128];
    // The KB figure is a whole-number division: 1536 bytes are shown as 1KB.
    std::snprintf(summary, sizeof(summary), "Total Unfreed: %lld bytes (%lldKB)\n\n", total,
                  total / 1024);
    DebugOutput::Write(summary);
    std::fputs(summary, file);
    std::fclose(file);
}

} // namespace Vorn
