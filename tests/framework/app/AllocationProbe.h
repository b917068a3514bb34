#pragma once

#include <cstddef>

namespace VornTest
{

// Watches every form of new in this test program while it lives: the largest single
// allocation and how many there were.
class AllocationProbe
{
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    size_t Largest() const;
    size_t Count() const;
};

} // namespace VornTest
