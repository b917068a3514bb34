#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps for what a player tries beside the story's way: an item offered where nothing
// declares a use for it, and Escape wherever it is pressed.
class ExplorerSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
