#pragma once

#include <cstddef>

namespace Vorn::Platform
{

// Backs the whole pages of a buffer that the caller is about to write in full, in one request
// instead of a page fault for every page. Buffers under kPrefaultFrom bytes are left alone
// (the request would cost more than the faults it saves), and where the system cannot (an
// older kernel) the pages are backed as they are first written, as without the call.
inline constexpr std::size_t kPrefaultFrom = std::size_t(64) << 10;
void PrefaultPages(void* data, std::size_t bytes);

// From now on every block of kOwnPagesFrom bytes or more gets pages of its own, given back to
// the system when it is freed, whatever sizes were freed before: a picture freed (one that
// gives way to another, or of a level left) leaves the program's memory at once instead of
// staying with the allocator.
inline constexpr std::size_t kOwnPagesFrom = std::size_t(1) << 20;
void GiveLargeBlocksBack();

} // namespace Vorn::Platform
