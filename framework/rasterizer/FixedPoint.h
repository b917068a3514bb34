#pragma once

#include <cstdint>

// 16.16 fixed-point helpers of the triangle set-up. Everything wraps as two's
// complement; products are formed in 64 bits.
namespace Vorn::FixedPoint
{

constexpr int32_t One = 0x10000;

inline int32_t Wrap(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Greatest multiple of One not above value.
inline int32_t FixedFloor(int32_t value)
{
    return Wrap(static_cast<uint32_t>(value) & 0xFFFF0000u);
}

// Ceiling as a whole number.
inline int32_t CeilToInt(int32_t value)
{
    return static_cast<int32_t>((int64_t{value} + 0xFFFF) >> 16);
}

// Ceiling kept in 16.16 form.
inline int32_t Ceil(int32_t value)
{
    return Wrap((int64_t{value} + 0xFFFF) & ~int64_t{0xFFFF});
}

// 1 / d as a 32.32 number; d is never 0.
inline int64_t Reciprocal(int64_t d)
{
    return (int64_t{1} << 48) / d;
}

// Rate per unit of a difference over a reciprocal: (delta * r) >> 32.
inline int32_t Gradient(int64_t delta, int64_t r)
{
    const auto product =
        static_cast<int64_t>(static_cast<uint64_t>(delta) * static_cast<uint64_t>(r));
    return Wrap(product >> 32);
}

// A rate stepped over a 16.16 distance: (g * s) >> 16.
inline int32_t Step(int32_t rate, int32_t distance)
{
    return Wrap((int64_t{rate} * distance) >> 16);
}

inline int32_t Add(int32_t a, int32_t b)
{
    return Wrap(int64_t{a} + b);
}
inline int32_t Sub(int32_t a, int32_t b)
{
    return Wrap(int64_t{a} - b);
}

} // namespace Vorn::FixedPoint
