#pragma once

namespace Vorn
{

// Small float and geometry helpers of the game.

// high when value > high, else the larger of value and low.
float ClampFloat(float value, float low, float high);
float MinFloat(float a, float b);
float MaxFloat(float a, float b);
// target when closer than step, else value moved by step toward it.
float StepToward(float value, float target, float step);
// Moves value by step toward target and answers false, or sets it to the target and answers
// true (arrived) when step reaches it.
bool StepTowardInPlace(float& value, float target, float step);

struct FloatPoint
{
    float x = 0;
    float y = 0;
};

// The same for a point along the straight line to the target.
bool StepPointToward(FloatPoint& point, float targetX, float targetY, float step);
// The vector divided by its length; a zero vector unchanged.
FloatPoint NormalizeVector2(float x, float y);

} // namespace Vorn
