/*
 * Float helpers without state: limits, and steps of a given size toward a target that land on it
 * rather than pass it.
 */
#include "game/services/GameMath.h"

#include <cmath>

namespace Vorn
{

float ClampFloat(float value, float low, float high)
{
    return value > high ? high : MaxFloat(value, low);
}

float MinFloat(float a, float b)
{
    return a < b ? a : b;
}

float MaxFloat(float a, float b)
{
    return a > b ? a : b;
}

float StepToward(float value, float target, float step)
{
    if (std::fabs(value - target) < step)
        return target;
    return value < target ? value + step : value - step;
}

// From 1 toward 10 by 4 the value goes to 5, then 9, then 10 with true.
bool StepTowardInPlace(float& value, float target, float step)
{
    if (step < std::fabs(target - value))
    {
        value += value < target ? step : -step;
        return false;
    }
    value = target;
    return true;
}

bool StepPointToward(FloatPoint& point, float targetX, float targetY, float step)
{
    const float dx = targetX - point.x;
    const float dy = targetY - point.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // With a step of 5, (0, 0) toward (30, 40) is 50 away and moves to (3, 4). For a step of 0 or
    // more this branch has a distance above 0, so the division holds.
    if (step < distance)
    {
        point.x += dx / distance * step;
        point.y += dy / distance * step;
        return false;
    }
    point.x = targetX;
    point.y = targetY;
    return true;
}

FloatPoint NormalizeVector2(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    if (length == 0)
        return {x, y};
    return {x / length, y / length};
}

} // namespace Vorn
