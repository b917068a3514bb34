/*
 * Small numeric helpers for particles: a quick inverse square root, angles built on it, and colour
 * packing.
 */
#include "game/effects/ParticleMath.h"

#include "game/services/GameMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vorn
{

namespace
{

// A channel times 255, truncated, as the 32-bit pattern of an int.
uint32_t Channel(float value)
{
    // Converting an out-of-range double to int32_t is undefined, hence the clamp; NaN passes
    // through it and becomes 0 below.
    const double scaled = std::clamp(static_cast<double>(value) * 255, -2147483648.0, 2147483647.0);
    return static_cast<uint32_t>(static_cast<int32_t>(std::isnan(scaled) ? 0 : scaled));
}

} // namespace

float FastInvSqrt(float x)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5F3759DFu - (bits >> 1);
    float y = 0;
    std::memcpy(&y, &bits, sizeof y);
    // For x = 4 this gives about 0.4992 instead of 0.5. For x = 0 the result is huge but finite.
    return y * (1.5f - x * 0.4999f * y * y);
}

float VectorAngle(const FloatPoint& v)
{
    return std::atan2(v.y, v.x);
}

float VectorAngle(const FloatPoint& v, const FloatPoint& w)
{
    const float nv = FastInvSqrt(v.x * v.x + v.y * v.y);
    const float nw = FastInvSqrt(w.x * w.x + w.y * w.y);
    const float dot = (v.x * nv) * (w.x * nw) + (v.y * nv) * (w.y * nw);
    // The approximate lengths can push the dot product just past 1, where acos would return NaN.
    return std::acos(std::clamp(dot, -1.0f, 1.0f));
}

uint32_t PackParticleColor(float red, float green, float blue, float alpha)
{
    return (Channel(alpha) << 24) + (Channel(red) << 16) + (Channel(green) << 8) + Channel(blue);
}

} // namespace Vorn
