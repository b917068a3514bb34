#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// The last-write time of a sound's source file as a Windows file time (100 ns
// units since 1601): a loose file's modification time, else the time stored for
// the file in the archive. 0 and false when neither knows the name.
bool GetSourceFileTime(const std::string& fileName, uint64_t& fileTime);

} // namespace Vorn
