#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps for what a board answers on its sliding panel: a locked zone's text, a
// close-up item that cannot be taken yet.
class PanelSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
