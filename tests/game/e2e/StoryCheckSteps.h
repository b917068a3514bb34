#pragma once

#include "Scenario.h"

#include <map>
#include <string>

namespace VornTest
{

// Scenario steps for the detours a story walkthrough takes to see a script fire: the looping
// sounds of a level, and a hint the board refuses.
class StoryCheckSteps
{
public:
    static void AddTo(std::map<std::string, Scenario::Step>& steps);
};

} // namespace VornTest
