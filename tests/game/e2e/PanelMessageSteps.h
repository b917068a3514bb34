#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps of the hint texts a board slides in on its panel: a click into the open
// close-up with nothing held, and the text the panel shows.
class PanelMessageSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
