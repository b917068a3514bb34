#pragma once

#include <cstdint>

namespace Vorn
{

// Time-stamp ticks per second, calibrated over a hundredth of a second of the
// high-resolution counter; 0 when there is no such counter.
int64_t MeasureCpuSpeed();

// The measured speed, kept in cache: measures while the cache is not above 0,
// and stores 1 when the measurement fails. Never 0.
int64_t GetCpuSpeed(int64_t& cache);

// GetCpuSpeed with the process-wide cache.
int64_t GetCpuSpeed();

} // namespace Vorn
