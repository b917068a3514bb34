#pragma once

#include <cstdio>
#include <string>

namespace Vorn::AppDetail
{

// What the application object's source files share.

// Display start results: a desktop colour depth the window cannot use, a failed 3-D start.
constexpr int kInvalidColorDepth = 6;
constexpr int k3DFail = 7;

inline std::string Format(const char* format, long long value)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace Vorn::AppDetail
