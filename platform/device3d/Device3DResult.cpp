#include "platform/device3d/Device3DResult.h"

namespace Vorn::Platform
{

const char* Device3DResultName(Device3DResult result)
{
    switch (result)
    {
    case Device3DResult::Ok:
        return "OK";
    case Device3DResult::Generic:
        return "GENERIC";
    case Device3DResult::InvalidParams:
        return "INVALIDPARAMS";
    case Device3DResult::OutOfVideoMemory:
        return "OUTOFVIDEOMEMORY";
    case Device3DResult::Unsupported:
        return "UNSUPPORTED";
    case Device3DResult::NoWindow:
        return "NOWINDOW";
    case Device3DResult::NotLocked:
        return "NOTLOCKED";
    }
    return "UNKNOWN";
}

} // namespace Vorn::Platform
