#pragma once

#include <cstdint>
#include <cstring>

// Vectors of 32-bit lanes for the vector forms of the pixel loops, in the compiler's
// vector extensions: one expression serves eight lanes (AVX2) and sixteen (AVX-512),
// with each lane computing exactly what the plain code computes on one uint32_t. The
// functions here are always inlined into functions compiled for those instruction
// sets, where their code is generated.

// Wide vector arguments change the calling convention; none of these is ever called.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#define VORN_LANES_INLINE __attribute__((always_inline)) inline
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORN_VECTOR_LANES 1
#define VORN_TARGET_AVX2 __attribute__((target("avx2")))
#define VORN_TARGET_AVX512 __attribute__((target("avx512f,avx512bw")))
#endif

namespace Vorn::Lanes
{

typedef uint32_t U32x8 __attribute__((vector_size(32)));
typedef uint32_t U32x16 __attribute__((vector_size(64)));
typedef int32_t I32x8 __attribute__((vector_size(32)));
typedef int32_t I32x16 __attribute__((vector_size(64)));
typedef uint8_t U8x8 __attribute__((vector_size(8)));
typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint8_t U8x32 __attribute__((vector_size(32)));
typedef uint8_t U8x64 __attribute__((vector_size(64)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint16_t U16x16 __attribute__((vector_size(32)));
typedef uint16_t U16x32 __attribute__((vector_size(64)));
typedef float F32x8 __attribute__((vector_size(32)));
typedef float F32x16 __attribute__((vector_size(64)));

// The companion types of a vector of unsigned lanes: its lanes narrowed to 8 and 16 bits,
// its lanes seen as pairs of 16-bit halves or as four bytes, signed, and as floats.
template <class V> struct Shape;

template <> struct Shape<U32x8>
{
    static constexpr int count = 8;
    using Bytes = U8x8;
    using Narrow = U16x8;
    using Halves = U16x16;
    using Octets = U8x32;
    using Signed = I32x8;
    using Float = F32x8;
};

template <> struct Shape<U32x16>
{
    static constexpr int count = 16;
    using Bytes = U8x16;
    using Narrow = U16x16;
    using Halves = U16x32;
    using Octets = U8x64;
    using Signed = I32x16;
    using Float = F32x16;
};

template <class V> constexpr int Count = Shape<V>::count;

template <class V> VORN_LANES_INLINE V Splat(uint32_t value)
{
    return V{} + value;
}

// Lane i holds i.
template <class V> VORN_LANES_INLINE V Index()
{
    if constexpr (Count<V> == 8)
        return V{0, 1, 2, 3, 4, 5, 6, 7};
    else
        return V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}

template <class V> VORN_LANES_INLINE V Load(const uint32_t* from)
{
    V v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// 16-bit pixels, each widened to its lane.
template <class V> VORN_LANES_INLINE V Load(const uint16_t* from)
{
    typename Shape<V>::Narrow v;
    std::memcpy(&v, from, sizeof v);
    return __builtin_convertvector(v, V);
}

template <class V> VORN_LANES_INLINE void Store(uint32_t* to, V v)
{
    std::memcpy(to, &v, sizeof v);
}

// The low 16 bits of each lane.
template <class V> VORN_LANES_INLINE void Store(uint16_t* to, V v)
{
    const auto narrow = __builtin_convertvector(v, typename Shape<V>::Narrow);
    std::memcpy(to, &narrow, sizeof narrow);
}

// Lanes of yes where the mask (a comparison's result) is set, of no elsewhere.
template <class V, class M> VORN_LANES_INLINE V Select(M mask, V yes, V no)
{
    return mask ? yes : no;
}

template <class V> VORN_LANES_INLINE V Min(V a, V b)
{
    return a < b ? a : b;
}

// x / 255 for 0 <= x <= 65025.
template <class V> VORN_LANES_INLINE V DivideBy255(V x)
{
    return (x + 1 + (x >> 8)) >> 8;
}

// min(n / l, 255) truncated, for 0 <= n < 2^17 and 1 <= l <= 256. In floats: the
// reciprocal and the product are each off by at most 2^-24 of their value, so below
// 256 the product is within 2^-15 of n / l, whose fraction is 0 or lies between 1 / l
// and 1 - 1 / l; adding 1 / 512 before truncating gives the whole quotient.
template <class V> VORN_LANES_INLINE V QuotientUpTo255(V n, V l)
{
    using Signed = typename Shape<V>::Signed;
    using Float = typename Shape<V>::Float;
    const Float reciprocal = 1.0f / __builtin_convertvector(Signed(l), Float);
    const Float q = __builtin_convertvector(Signed(n), Float) * reciprocal + 1.0f / 512;
    return Min(V(__builtin_convertvector(q, Signed)), Splat<V>(255));
}

} // namespace Vorn::Lanes
