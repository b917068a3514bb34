#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps of the location boards: zones, the find list, terrain items, hints, dialogs
// that close with OK, boards not built yet, and the profile state a chapter ends in.
class LocationSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
