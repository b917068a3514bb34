#pragma once

#include "Scenario.h"

#include <cstdint>

namespace VornTest
{

// Scenario steps that look at the screen as a player does: the pixels of a drawn frame, read
// back from the software screen (the game started with VORN_E2E_SCREENSHOTS set).
namespace ScreenCheckSteps
{

// Two colours a player tells apart: their channels differ by this much in sum.
constexpr int kVisibleDifference = 90;
// The sum of the differences of two 0xAARRGGBB colours' red, green and blue.
int Difference(uint32_t a, uint32_t b);

// <step do="expect_contrast" at="x y" against="x y" [dialog="N"] [contrast="0"]/>: the
// screen's colour at "at" differs visibly from its colour at "against" (with contrast="0": it
// does not); with "dialog" both points are relative to the open close-up or crow-bar dialog N.
std::string ExpectContrast(Scenario& s, const Vorn::XmlNode& step);

// <step do="expect_inventory_pictures"/>: the inventory bar is shown and each slot that shows
// an item holds the pixels of that item's picture.
std::string ExpectInventoryPictures(Scenario& s, const Vorn::XmlNode& step);

// <step do="expect_objects_visible"/>: at the hit point (centre) of every visible board object
// above the background, the screen differs visibly from the level's background picture.
std::string ExpectObjectsVisible(Scenario& s, const Vorn::XmlNode& step);

// <step do="expect_exit_cursors" custom="0|1"/>: over every enabled zone that leads to another
// level, the player sees a change: with picture cursors on (custom="1") the cursor is a
// picture other than the pointer's; with them off the zone's highlight (its tooltip) changes
// the screen around the mouse.
std::string ExpectExitCursors(Scenario& s, const Vorn::XmlNode& step);

void AddTo(std::map<std::string, Scenario::Step>& steps);

} // namespace ScreenCheckSteps

} // namespace VornTest
