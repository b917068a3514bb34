#pragma once

#include "framework/resources/ResourceHost.h"

namespace Vorn
{

// Named image, sound and font resources described in XML sections. The application
// owns one from its constructor to its destructor; nothing loads resource
// descriptions yet, so it holds only its application.
class ResourceManager
{
public:
    explicit ResourceManager(ResourceHost* app) : app(app) {}
    virtual ~ResourceManager() = default;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    ResourceHost* Application() const { return app; }

private:
    ResourceHost* app;
};

} // namespace Vorn
