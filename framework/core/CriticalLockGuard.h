#pragma once

#include "framework/core/CriticalLock.h"

namespace Vorn
{

// Holds a CriticalLock from construction to the end of the scope.
class CriticalLockGuard
{
public:
    explicit CriticalLockGuard(CriticalLock& lock) : lock_(lock) { lock_.Enter(); }
    ~CriticalLockGuard() { lock_.Leave(); }
    CriticalLockGuard(const CriticalLockGuard&) = delete;
    CriticalLockGuard& operator=(const CriticalLockGuard&) = delete;

private:
    CriticalLock& lock_;
};

} // namespace Vorn
