#pragma once

#include <cstddef>
#include <string>

namespace Vorn
{

// What one board's files may make together: background and comic-frame objects, find-list
// entries, containers, zones, on-terrain items, level sounds, puzzle pieces and comic
// phrases. Each file takes one object per element it lists; a file that would take the board
// past kMaxObjects is refused whole, in one line, and the board goes on without it.
class BoardObjectBudget
{
public:
    // Far above any board of the game's data (a few dozen).
    static constexpr size_t kMaxObjects = 1000;

    // Takes the elements of the file at path; false (nothing taken, the refusal told once
    // per file) when they do not fit. dropped says what the board goes without.
    bool Take(const std::string& path, size_t elements,
              const char* dropped = "the file is not read");
    size_t Taken() const { return taken; }

private:
    size_t taken = 0;
};

} // namespace Vorn
