#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace VornTest
{

// The calling thread's id, as /proc/self/task names it.
inline pid_t ThisThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Whether the thread sleeps in a futex wait on a word within [begin, begin + size): blocked on
// a lock (or a condition) that lives there.
inline bool SleepsOnFutexIn(pid_t thread, const void* begin, size_t size)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    std::string word;
    if (!(file >> number >> word) || number != SYS_futex)
        return false;
    const uintptr_t address = std::stoull(word, nullptr, 16);
    const auto start = reinterpret_cast<uintptr_t>(begin);
    return address >= start && address < start + size;
}

// Whether the thread (published by it as its ThisThreadId(), 0 until then) is blocked on a lock
// within the object.
template <class Object> bool BlockedOn(const std::atomic<pid_t>& thread, const Object& object)
{
    return thread != 0 && SleepsOnFutexIn(thread, &object, sizeof object);
}

} // namespace VornTest
