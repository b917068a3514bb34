#pragma once

#include <mutex>

namespace Vorn
{

// A re-entrant lock: the thread that holds it may take it again, and must leave it as
// often as it entered. Usable with the standard lock guards as well.
class CriticalLock
{
public:
    CriticalLock() = default;
    CriticalLock(const CriticalLock&) = delete;
    CriticalLock& operator=(const CriticalLock&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }

    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace Vorn
