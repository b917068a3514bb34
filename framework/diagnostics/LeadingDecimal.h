#pragma once

#include <string>

namespace Vorn
{

// The decimal number at the start of a text, as the C library's atoi reads it:
// leading white space skipped, an optional sign, then digits up to the first other
// character; 0 when no digit follows. Values beyond 32 bits stop at the limit.
int LeadingDecimal(const std::string& text, size_t from = 0);

} // namespace Vorn
