#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// The symbolic name of a display, 3-D or sound result code; a code without a name
// gives the code in lower-case hexadecimal ("80004003").
std::string GetDirectXErrorName(int32_t code);

} // namespace Vorn
