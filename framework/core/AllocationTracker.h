#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Vorn
{

// A record of live allocations with a leak report. Nothing in the program adds
// allocations to it and the report switch stays off, so at exit it writes nothing.
class AllocationTracker
{
public:
    struct Entry
    {
        int32_t size = 0;
        std::string file;
        int32_t line = 0;
    };

    AllocationTracker();
    ~AllocationTracker();

    void Add(uintptr_t address, int32_t size, const std::string& file, int32_t line);
    void Remove(uintptr_t address);
    // Writes the report to the file (nothing when it cannot be opened) and the
    // debugger output. Only while enabled.
    void WriteLeakReport(const std::string& path = "mem_leaks.txt");

    bool writeReport = false;

    // The process's tracker, set up at program load.
    static AllocationTracker& Instance();

private:
    std::recursive_mutex lock;
    std::map<uintptr_t, Entry> allocations;
    bool enabled = false;
};

} // namespace Vorn
