#pragma once

namespace Vorn
{

// The application that owns the resource manager, as the manager knows it. The
// application implements it; nothing is asked of it while no resources are described.
class ResourceHost
{
public:
    virtual ~ResourceHost() = default;
};

} // namespace Vorn
