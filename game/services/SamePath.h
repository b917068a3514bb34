#pragma once

#include <string>

namespace Vorn
{

// Whether two paths name the same file: letter case folded (Windows-1251) and "/" and "\"
// alike.
bool SamePath(const std::string& a, const std::string& b);

} // namespace Vorn
