#pragma once

namespace Vorn
{

class VornAppBase;

// Named image, sound and font resources described in XML sections. The application
// owns one from its constructor to its destructor; nothing loads resource
// descriptions yet, so it holds only its application.
class ResourceManager
{
public:
    explicit ResourceManager(VornAppBase* app) : app(app) {}
    virtual ~ResourceManager() = default;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    VornAppBase* Application() const { return app; }

private:
    VornAppBase* app;
};

} // namespace Vorn
