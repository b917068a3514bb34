#pragma once

namespace Vorn
{

// A cell of the laser grid the beam can pass or a mirror can stand in; the parking cells on
// the right have column and row -1.
struct LaserCell
{
    float x = 0;
    float y = 0;
    bool locked = false;
    int column = -1;
    int row = -1;
};

} // namespace Vorn
