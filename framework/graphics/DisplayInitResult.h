#pragma once

#include <cstdint>
#include <string>

namespace Vorn
{

// The result of a display start.
enum class DisplayInitResult : int32_t
{
    Ok = 0,
    Fail = 1,
    CreateFail = 2,
    SurfaceFail = 3,
    ExclusiveFail = 4,
    DisplayChangeFail = 5,
    InvalidColorDepth = 6,
    Unknown = 7,
};

// "RESULT_OK" ... ; every value outside 0..6 is "RESULT_UNKNOWN".
std::string DisplayResultName(DisplayInitResult result);

} // namespace Vorn
