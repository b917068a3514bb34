#pragma once

namespace Vorn
{

class DataLint;

// Comic scenes: every phrase names an existing icon and a text that is not empty. Framed comic
// pages: at least one panel; each panel's frame file reads and its pictures and animations
// exist; every bubble's picture and text exist; the over image exists.
void ComicsAreComplete(DataLint& lint);

// A framed comic panel that never moves on by itself (an object's animation loops) has a
// bubble that tells the player to click: no screen waits for a click without saying so.
void WaitingPanelsSaySo(DataLint& lint);

// A scene the story shows as it takes an item from the player says so: one of its lines names
// the item (by the name the texts give it).
void HandoversAreSaid(DataLint& lint);

} // namespace Vorn
