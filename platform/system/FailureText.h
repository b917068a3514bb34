#pragma once

namespace Vorn::Platform
{

// Why a file could not be made or written, for a one-line message, from the error number the
// failing call left (errno): a link in the file's place is named as one (the program never
// writes through a link), any other error by the system's English text. Allocates nothing and
// takes no lock: safe in a fault handler.
const char* FailureText(int error);

} // namespace Vorn::Platform
