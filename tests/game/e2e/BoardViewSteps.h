#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps that check what the board shows: its panel's text (a locked zone's answer, a
// close-up item that cannot be taken yet) and whether a board object is shown.
class BoardViewSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
