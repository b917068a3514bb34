/*
 * Turns a display start's result into its name by looking it up in a fixed table.
 */
#include "framework/graphics/DisplayInitResult.h"

namespace Vorn
{

std::string DisplayResultName(DisplayInitResult result)
{
    static const char* const names[] = {"RESULT_OK",
                                        "RESULT_FAIL",
                                        "RESULT_DD_CREATE_FAIL",
                                        "RESULT_SURFACE_FAIL",
                                        "RESULT_EXCLUSIVE_FAIL",
                                        "RESULT_DISPCHANGE_FAIL",
                                        "RESULT_INVALID_COLORDEPTH"};
    const int32_t index = int32_t(result);
    // The table ends at index 6, so negative values and Unknown (7) must leave before the lookup.
    if (index < 0 || index > 6)
        return "RESULT_UNKNOWN";
    return names[index];
}

} // namespace Vorn
