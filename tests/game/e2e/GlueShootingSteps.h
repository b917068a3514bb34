#pragma once

#include "Scenario.h"

#include <string>

namespace VornTest
{

// Scenario steps of the glue photo and shooting boards (drags and shots).

// <step do="drag" from="x y" to="x y" steps="N"/>: the left button pressed at one point, the
// mouse moved in N even steps (an update each) to the other and released there.
std::string Drag(Scenario& s, const Vorn::XmlNode& step);
// <step do="shoot_glasses" updates="N"/>: on the shooting board, every empty glass well inside
// the screen is shot (reloading with a right click when the clip is empty) until no hit is
// needed, within N updates.
std::string ShootGlasses(Scenario& s, const Vorn::XmlNode& step);

} // namespace VornTest
