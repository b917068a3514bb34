#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Vectors of lanes for the vector forms of the pixel loops, on the compiler's vector
// extensions: one expression serves eight 32-bit lanes (AVX2) and sixteen (AVX-512), each
// lane computing exactly what the plain code computes on one uint32_t. The functions
// here are always inlined into functions compiled for those instruction sets, where their
// code is generated; the vectors travel wrapped in a struct, so that no call between code
// for different instruction sets passes a bare wide vector.

#define VORN_LANES_INLINE __attribute__((always_inline)) inline

// GCC notes that wide vectors (in the wrappers too) are passed differently than they once
// were; none of these functions is ever called.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORN_VECTOR_LANES 1
#define VORN_TARGET_AVX2 __attribute__((target("avx2")))
#define VORN_TARGET_AVX512 __attribute__((target("avx512f,avx512bw")))
#endif

namespace Vorn::Lanes
{

// A vector of the compiler's (Raw) with the operators of its element type, also against
// single values.
template <class Raw> struct Vec
{
    using Element = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<Raw>()[0])>>;
    Raw raw;

#define VORN_LANES_OPERATOR(op)                                                                    \
    friend VORN_LANES_INLINE Vec operator op(Vec a, Vec b)                                         \
    {                                                                                              \
        return {a.raw op b.raw};                                                                   \
    }                                                                                              \
    friend VORN_LANES_INLINE Vec operator op(Vec a, Element b)                                     \
    {                                                                                              \
        return {a.raw op b};                                                                       \
    }                                                                                              \
    friend VORN_LANES_INLINE Vec operator op(Element a, Vec b)                                     \
    {                                                                                              \
        return {a op b.raw};                                                                       \
    }                                                                                              \
    VORN_LANES_INLINE Vec& operator op##=(Vec b)                                                   \
    {                                                                                              \
        raw = raw op b.raw;                                                                        \
        return *this;                                                                              \
    }                                                                                              \
    VORN_LANES_INLINE Vec& operator op##=(Element b)                                               \
    {                                                                                              \
        raw = raw op b;                                                                            \
        return *this;                                                                              \
    }
    VORN_LANES_OPERATOR(+)
    VORN_LANES_OPERATOR(-)
    VORN_LANES_OPERATOR(*)
    VORN_LANES_OPERATOR(/)
    VORN_LANES_OPERATOR(&)
    VORN_LANES_OPERATOR(|)
    VORN_LANES_OPERATOR(^)
#undef VORN_LANES_OPERATOR

    friend VORN_LANES_INLINE Vec operator<<(Vec a, int shift)
    {
        return {a.raw << shift};
    }
    friend VORN_LANES_INLINE Vec operator>>(Vec a, int shift)
    {
        return {a.raw >> shift};
    }
    friend VORN_LANES_INLINE Vec operator~(Vec a)
    {
        return {~a.raw};
    }

#define VORN_LANES_COMPARISON(op)                                                                  \
    friend VORN_LANES_INLINE auto operator op(Vec a, Vec b)                                        \
    {                                                                                              \
        return Vec<decltype(a.raw op b.raw)>{a.raw op b.raw};                                      \
    }                                                                                              \
    friend VORN_LANES_INLINE auto operator op(Vec a, Element b)                                    \
    {                                                                                              \
        return Vec<decltype(a.raw op b)>{a.raw op b};                                              \
    }
    VORN_LANES_COMPARISON(==)
    VORN_LANES_COMPARISON(!=)
    VORN_LANES_COMPARISON(<)
    VORN_LANES_COMPARISON(<=)
    VORN_LANES_COMPARISON(>)
    VORN_LANES_COMPARISON(>=)
#undef VORN_LANES_COMPARISON
};

typedef uint32_t RawU32x8 __attribute__((vector_size(32)));
typedef uint32_t RawU32x16 __attribute__((vector_size(64)));
typedef int32_t RawI32x8 __attribute__((vector_size(32)));
typedef int32_t RawI32x16 __attribute__((vector_size(64)));
typedef uint8_t RawU8x32 __attribute__((vector_size(32)));
typedef uint8_t RawU8x64 __attribute__((vector_size(64)));
typedef uint16_t RawU16x8 __attribute__((vector_size(16)));
typedef uint16_t RawU16x16 __attribute__((vector_size(32)));
typedef uint16_t RawU16x32 __attribute__((vector_size(64)));
typedef float RawF32x8 __attribute__((vector_size(32)));
typedef float RawF32x16 __attribute__((vector_size(64)));

using U32x8 = Vec<RawU32x8>;
using U32x16 = Vec<RawU32x16>;
using I32x8 = Vec<RawI32x8>;
using I32x16 = Vec<RawI32x16>;

// The companion types of a vector of unsigned 32-bit lanes: its lanes narrowed to 16 bits,
// its lanes seen as pairs of 16-bit halves or as four bytes, signed, and as floats.
template <class V> struct Shape;

template <> struct Shape<U32x8>
{
    static constexpr int count = 8;
    using Narrow = RawU16x8;
    using Halves = Vec<RawU16x16>;
    using Octets = Vec<RawU8x32>;
    using Signed = I32x8;
    using Float = Vec<RawF32x8>;
};

template <> struct Shape<U32x16>
{
    static constexpr int count = 16;
    using Narrow = RawU16x16;
    using Halves = Vec<RawU16x32>;
    using Octets = Vec<RawU8x64>;
    using Signed = I32x16;
    using Float = Vec<RawF32x16>;
};

template <class V> constexpr int Count = Shape<V>::count;

template <class V> VORN_LANES_INLINE V Splat(typename V::Element value)
{
    return V{} + value;
}

// The same bits seen as another vector of the same size.
template <class To, class From> VORN_LANES_INLINE To Bits(From from)
{
    return To{(decltype(To{}.raw))from.raw};
}

// Each lane converted to the element type of To (values, not bits).
template <class To, class From> VORN_LANES_INLINE To Convert(From from)
{
    return {__builtin_convertvector(from.raw, decltype(To{}.raw))};
}

// Lane i holds i.
template <class V> VORN_LANES_INLINE V Index()
{
    if constexpr (Count<V> == 8)
        return V{{0, 1, 2, 3, 4, 5, 6, 7}};
    else
        return V{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
}

template <class V> VORN_LANES_INLINE V Load(const uint32_t* from)
{
    V v;
    std::memcpy(&v.raw, from, sizeof v.raw);
    return v;
}

// 16-bit pixels, each widened to its lane.
template <class V> VORN_LANES_INLINE V Load(const uint16_t* from)
{
    typename Shape<V>::Narrow v;
    std::memcpy(&v, from, sizeof v);
    return {__builtin_convertvector(v, decltype(V{}.raw))};
}

template <class V> VORN_LANES_INLINE void Store(uint32_t* to, V v)
{
    std::memcpy(to, &v.raw, sizeof v.raw);
}

// The low 16 bits of each lane.
template <class V> VORN_LANES_INLINE void Store(uint16_t* to, V v)
{
    const auto narrow = __builtin_convertvector(v.raw, typename Shape<V>::Narrow);
    std::memcpy(to, &narrow, sizeof narrow);
}

// Lanes of yes where the mask (a comparison's result) is set, of no elsewhere.
template <class V, class M> VORN_LANES_INLINE V Select(M mask, V yes, V no)
{
    return {mask.raw ? yes.raw : no.raw};
}

// Written on the raw vectors, where GCC makes it one minimum instruction at every width
// (through Select it compares and blends 16-bit lanes).
template <class V> VORN_LANES_INLINE V Min(V a, V b)
{
    return {a.raw < b.raw ? a.raw : b.raw};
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
    const Float reciprocal = 1.0f / Convert<Float>(Bits<Signed>(l));
    const Float q = Convert<Float>(Bits<Signed>(n)) * reciprocal + 1.0f / 512;
    return Min(Bits<V>(Convert<Signed>(q)), Splat<V>(255));
}

} // namespace Vorn::Lanes
