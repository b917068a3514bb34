#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// The process-wide profiler over the time-stamp counter. Named sections are
// queued as samples while active and only processed when profiling stops, and
// the processing time is left out of the total.
class Profiler
{
public:
    struct Sample
    {
        const char* name; // must outlive the profile
        uint64_t timeStamp;
        bool begin;
    };

    Profiler() = delete;

    static bool IsActive();
    static void Start();
    static void Stop();
    // "Total Time: ..." and one line per section in case-insensitive name order.
    static std::string GetReport();

    // Queue the start and end of a section while active; nothing otherwise.
    static void Begin(const char* name);
    static void End(const char* name);

    static void FlushSamples();
    static void ProcessSample(const Sample& sample);
};

} // namespace Vorn
