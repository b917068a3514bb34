#pragma once

#include "framework/app/DemoEvent.h"

#include <cstdint>
#include <string>

namespace Vorn
{

// What the demo recorder asks of the application: the update count that stamps the
// stream, the run's seed and version for the file, whether shutdown has begun, and the
// replayed commands' effects.
class DemoHost
{
public:
    virtual ~DemoHost() = default;

    virtual int DemoUpdateCount() const = 0;
    virtual bool DemoShutdownStarted() const = 0;
    virtual uint32_t DemoRandomSeed() const = 0;
    virtual const std::string& DemoProductVersion() const = 0;
    virtual void PerformDemoEvent(const DemoEvent& event) = 0;
};

} // namespace Vorn
