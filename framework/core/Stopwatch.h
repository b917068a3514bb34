#pragma once

namespace Vorn
{

// The process-wide millisecond stopwatch over the high-resolution counter.
class Stopwatch
{
public:
    Stopwatch() = delete;

    // Back to the program-load state: not running, duration 0.
    static void Clear();
    static void Start();
    static void Measure();
    // Measures and stops; nothing when not running.
    static void Stop();
    // Measures first while running; otherwise the last measured duration.
    static double GetDurationMs();
};

} // namespace Vorn
