/*
 * Turns a surface result code into a fixed text for error messages; the texts are string literals,
 * so a caller may keep the pointer.
 */
#include "platform/display/SurfaceResult.h"

namespace Vorn::Platform
{

const char* SurfaceResultName(SurfaceResult result)
{
    switch (result)
    {
    case SurfaceResult::Ok:
        return "OK";
    case SurfaceResult::Generic:
        return "GENERIC";
    case SurfaceResult::InvalidPixelFormat:
        return "INVALIDPIXELFORMAT";
    case SurfaceResult::InvalidRect:
        return "INVALIDRECT";
    case SurfaceResult::SurfaceBusy:
        return "SURFACEBUSY";
    case SurfaceResult::NotLocked:
        return "NOTLOCKED";
    case SurfaceResult::SurfaceLost:
        return "SURFACELOST";
    case SurfaceResult::OutOfMemory:
        return "OUTOFMEMORY";
    case SurfaceResult::Unsupported:
        return "UNSUPPORTED";
    }
    // Reached by a value outside the enumeration, such as one cast from a raw integer.
    return "UNKNOWN";
}

} // namespace Vorn::Platform
