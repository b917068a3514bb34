#pragma once

#include <cstdio>
#include <string>

namespace Vorn::AppDetail
{

// What the application object's source files share.

inline std::string Format(const char* format, long long value)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

} // namespace Vorn::AppDetail
