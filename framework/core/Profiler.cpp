/*
 * Times named sections in time-stamp ticks and prints them as milliseconds. While profiling is
 * active, Begin and End just queue a sample; FlushSamples later replays the queue in order into
 * the per-name sections. Stop flushes what is left and converts ticks to milliseconds, so it has
 * to run before GetReport. All of this shares one state without a lock, so calls must not overlap
 * between threads.
 */
#include "framework/core/Profiler.h"

#include "framework/core/CpuSpeed.h"
#include "framework/core/Strings.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace Vorn
{

namespace
{

// Orders names without regard to ASCII case, so "Draw" and "draw" share one section under the
// spelling seen first. A name that is a prefix of another sorts before it.
struct NoCaseLess
{
    static int Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i)
        {
            const int ca = Fold(static_cast<unsigned char>(a[i]));
            const int cb = Fold(static_cast<unsigned char>(b[i]));
            if (ca != cb)
                return ca < cb;
        }
        return a.size() < b.size();
    }
};

struct Section
{
    int32_t calls = 0;
    uint64_t startTicks = 0; // of the outermost open begin
    uint64_t totalTicks = 0;
    double totalMs = 0.0;
    double longest = 0.0; // ticks while profiling, milliseconds after Stop
    int32_t openDepth = 0;
};

struct ProfilerState
{
    bool active = false;
    uint64_t startTicks = 0;
    uint64_t overheadTicks = 0;
    double totalMs = 0.0;
    std::vector<Profiler::Sample> pending;
    std::map<std::string, Section, NoCaseLess> sections;
};

ProfilerState& State()
{
    static ProfilerState state;
    return state;
}

uint64_t TimeStamp()
{
    return Platform::CurrentClock().TimeStampCounter();
}

} // namespace

bool Profiler::IsActive()
{
    return State().active;
}

void Profiler::Start()
{
    ProfilerState& s = State();
    s.sections.clear();
    s.pending.clear();
    s.overheadTicks = 0;
    s.active = true;
    // Read last, so that clearing the old data is not timed.
    s.startTicks = TimeStamp();
}

void Profiler::Stop()
{
    ProfilerState& s = State();
    // Read first, because flushing and a first GetCpuSpeed call, which may measure for 1/100
    // second, take time of their own.
    const uint64_t end = TimeStamp();
    FlushSamples();
    s.active = false;
    const double speed = double(GetCpuSpeed());
    s.totalMs = double(end - s.overheadTicks - s.startTicks) * 1000.0 / speed;
    for (auto& [name, section] : s.sections)
    {
        section.totalMs = double(section.totalTicks) * 1000.0 / speed;
        // This changes the unit in place, so Stop belongs once after each Start.
        section.longest = section.longest * 1000.0 / speed;
    }
}

std::string Profiler::GetReport()
{
    const ProfilerState& s = State();
    std::string report = FormatString("Total Time: %.2f\n", s.totalMs);
    for (const auto& [name, section] : s.sections)
    {
        // A section is created by a begin sample, which also counts a call, so the average never
        // divides by zero.
        report += FormatString("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n",
                               name.c_str(), section.calls, section.totalMs / s.totalMs * 100.0,
                               section.totalMs, section.totalMs / section.calls, section.longest);
    }
    return report;
}

void Profiler::Begin(const char* name)
{
    if (IsActive())
        State().pending.push_back(Sample{name, TimeStamp(), true});
}

void Profiler::End(const char* name)
{
    if (IsActive())
        State().pending.push_back(Sample{name, TimeStamp(), false});
}

void Profiler::FlushSamples()
{
    ProfilerState& s = State();
    const uint64_t begin = TimeStamp();
    for (const Sample& sample : s.pending)
        ProcessSample(sample);
    s.pending.clear();
    s.overheadTicks += TimeStamp() - begin;
}

// For begins at 100 and 120 and ends at 150 and 200 under one name, calls becomes 2 and totalTicks
// grows by 100, from the outer pair alone.
void Profiler::ProcessSample(const Sample& sample)
{
    auto& sections = State().sections;
    if (sample.begin)
    {
        Section& section = sections[sample.name];
        ++section.calls;
        if (section.openDepth == 0)
            section.startTicks = sample.timeStamp;
        ++section.openDepth;
        return;
    }
    const auto found = sections.find(sample.name);
    // An end whose begin came before Start has no section and is dropped.
    if (found == sections.end())
        return;
    Section& section = found->second;
    --section.openDepth;
    if (section.openDepth != 0)
        return;
    // Only the outermost pair adds time, so recursion is not counted twice.
    const uint64_t elapsed = sample.timeStamp - section.startTicks;
    section.totalTicks += elapsed;
    if (double(elapsed) > section.longest)
        section.longest = double(elapsed);
}

} // namespace Vorn
