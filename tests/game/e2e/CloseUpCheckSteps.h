#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps of the open close-up: a click into it with nothing held (the board's panel
// then shows the close-up's hint text), and the picture the close-up shows.
class CloseUpCheckSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
