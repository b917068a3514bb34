#pragma once

#include "framework/app/DemoHost.h"

#include <string>
#include <vector>

namespace VornTest
{

// The application as the demo recorder sees it: an update count set by hand, and the
// replayed events kept with the update they came at. A replayed close starts shutdown.
class FakeDemoHost : public Vorn::DemoHost
{
public:
    struct Performed
    {
        int update;
        Vorn::DemoEvent event;
    };

    int DemoUpdateCount() const override { return updates; }
    bool DemoShutdownStarted() const override { return shutdown; }
    uint32_t DemoRandomSeed() const override { return 7; }
    const std::string& DemoProductVersion() const override { return version; }
    void PerformDemoEvent(const Vorn::DemoEvent& event) override
    {
        performed.push_back({updates, event});
        if (event.kind == Vorn::DemoEvent::Kind::Close)
            shutdown = true;
    }

    int updates = 0;
    bool shutdown = false;
    std::string version = "1.0";
    std::vector<Performed> performed;
};

} // namespace VornTest
