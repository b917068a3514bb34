#pragma once

#include "Scenario.h"

#include <string>

namespace VornTest
{

// Scenario steps that check what a location board shows the player while the story goes on.

// <step do="expect_panel" text="N ..." updates="U"/>: within U updates (default 1) the board's
// sliding help panel shows the text with id N (several ids: their texts one after another,
// a space between; "bar:a+b" for the text naming items a and b in the item bar; held="item":
// while that item lies in the bar, the panel names it there instead); the step then waits while a
// player reads it (slid in, a second standing) and, while the layout check watches, until the check
// has looked at it at rest. text="0": the panel shows no message now.
std::string ExpectPanel(Scenario& s, const Vorn::XmlNode& step);
// <step do="expect_refusal" held="item"/>: the red cross of the held item just turned down says
// that it does nothing here and, while that item lies in the bar, that the bar holds it; the
// help panel says nothing more.
std::string ExpectRefusal(Scenario& s, const Vorn::XmlNode& step);
// <step do="wait_flight" updates="U"/>: within U updates (default 1000) a flying found item
// has arrived (at the inventory or the notepad) and none flies any more.
std::string WaitFlight(Scenario& s, const Vorn::XmlNode& step);
// <step do="expect_object" name="n" visible="0|1" updates="U"/>: within U updates (default 0:
// now) the board has the object, shown or hidden.
std::string ExpectObject(Scenario& s, const Vorn::XmlNode& step);
// <step do="expect_zone" name="z" locked="0|1" emitter="0|1"/>: the board's zone is locked or
// not and has a particle emitter or none (each attribute only when given).
std::string ExpectZone(Scenario& s, const Vorn::XmlNode& step);
// <step do="bad_clicks" at="x y"/>: six quick clicks on that point, where nothing is to find,
// make the pointer shake visibly (it leaves its place by some pixels) for a while.
std::string BadClicks(Scenario& s, const Vorn::XmlNode& step);
// <step do="expect_sparkle" item="name" live="0|1" updates="U"/>: within U updates (default 1)
// the terrain item's sparkle shows particles (live="1", the default) or none any more.
std::string ExpectSparkle(Scenario& s, const Vorn::XmlNode& step);

} // namespace VornTest
