#pragma once

#include "Scenario.h"

namespace VornTest
{

// Scenario steps that check what a board offers: its buttons.
namespace BoardCheckSteps
{

// <step do="expect_button" id="N" enabled="0|1"/>: the current board shows its button N,
// usable (enabled="1", the default) or disabled (enabled="0"); dialog="D" checks the button of
// the open dialog D instead.
std::string ExpectButton(Scenario& s, const Vorn::XmlNode& step);

void AddTo(std::map<std::string, Scenario::Step>& steps);

} // namespace BoardCheckSteps

} // namespace VornTest
