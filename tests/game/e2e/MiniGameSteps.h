#pragma once

#include "Scenario.h"

#include <string>

namespace VornTest
{

// Scenario steps of the mini-game boards.

// <step do="close_message" updates="N"/>: within N updates the board's message opens; once it
// has zoomed in its OK button is clicked and it closes.
std::string CloseMessage(Scenario& s, const Vorn::XmlNode& step);
// <step do="drag" from="x y" to="x y" steps="N"/>: the left button pressed at one point, the
// mouse moved in N even steps (an update each) to the other and released there.
std::string Drag(Scenario& s, const Vorn::XmlNode& step);
// <step do="advance" count="N"/>: N updates without drawing.
std::string Advance(Scenario& s, const Vorn::XmlNode& step);
// <step do="shoot_glasses" updates="N"/>: on the shooting board, every empty glass well inside
// the screen is shot (reloading with a right click when the clip is empty) until no hit is
// needed, within N updates.
std::string ShootGlasses(Scenario& s, const Vorn::XmlNode& step);

} // namespace VornTest
