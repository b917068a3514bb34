#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps for the item lying in an open close-up when it cannot be taken yet.
class CloseUpItemSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
