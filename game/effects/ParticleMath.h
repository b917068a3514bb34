#pragma once

#include <cstdint>

namespace Vorn
{

struct FloatPoint;

// 1 / sqrt(x) by the bit trick and one Newton step (with 0.4999 in place of 0.5).
float FastInvSqrt(float x);
// The angle of v (atan2), or with w the angle between both vectors.
float VectorAngle(const FloatPoint& v);
float VectorAngle(const FloatPoint& v, const FloatPoint& w);
// 0xAARRGGBB from channels 0..1, not clamped: a channel past 1 runs into its neighbour.
uint32_t PackParticleColor(float red, float green, float blue, float alpha);

} // namespace Vorn
