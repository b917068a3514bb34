/*
 * Turns an errno value into constant text, with a fixed sentence for 0 and for numbers the C
 * library does not know.
 */
#include "platform/system/FailureText.h"

#include <cerrno>
#include <cstring>

namespace Vorn::Platform
{

const char* FailureText(int error)
{
    if (error == ELOOP)
        return "a link stands in its place, which is not followed";
    const char* text = error != 0 ? strerrordesc_np(error) : nullptr;
    return text ? text : "the system gave no reason";
}

} // namespace Vorn::Platform
