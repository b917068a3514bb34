#pragma once

namespace Vorn
{

// One cell of the lawn: grass to mow (free) or locked ground, and the fuel of a canister lying
// on it (0 = none).
struct MowerCell
{
    bool mown = false;
    bool free = true;
    int fuel = 0;
    int x = 0;
    int y = 0;
};

} // namespace Vorn
