#pragma once

#include "Scenario.h"

namespace VornTest
{

// Scenario steps that check what a board shows: its buttons and its objects.
namespace BoardCheckSteps
{

// <step do="expect_button" id="N" enabled="0|1"/>: the current board shows its button N,
// usable (enabled="1", the default) or disabled (enabled="0"); dialog="D" checks the button of
// the open dialog D instead.
std::string ExpectButton(Scenario& s, const Vorn::XmlNode& step);
// <step do="expect_object" name="x" visible="0|1" updates="U"/>: within U updates (default 1)
// the board object x is shown (visible="1", the default) or hidden or gone (visible="0").
std::string ExpectObject(Scenario& s, const Vorn::XmlNode& step);
// <step do="expect_panel" text="id" updates="U"/>: within U updates (default 5) the board's
// sliding help panel shows the game text of that id.
std::string ExpectPanel(Scenario& s, const Vorn::XmlNode& step);
// <step do="expect_sound" path="sounds/..." playing="0|1"/>: the sound plays now (playing="1",
// the default) or not.
std::string ExpectSound(Scenario& s, const Vorn::XmlNode& step);

void AddTo(std::map<std::string, Scenario::Step>& steps);

} // namespace BoardCheckSteps

} // namespace VornTest
