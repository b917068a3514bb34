/*
 * Draws a blit row by row, scaling by nearest sample and optionally skipping a key colour. The
 * constructor prepares the column table, and Draw picks a plain copy, a gather or a keyed merge.
 * Draw remembers the last source row and, unkeyed, the last destination row, which must therefore
 * stay intact until the next call.
 */
#include "platform/display/NearestRows.h"

#include <bit>
#include <cstring>

namespace Vorn::Platform
{

namespace
{

// The keyed loop is built for AVX-512 and AVX2 as well; the loader picks the widest the
// processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VORN_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VORN_VECTOR_CLONES
#endif

template <class T> inline void KeyedPixels(T* to, const T* from, int32_t n, T key)
{
    // Every destination pixel is stored, a keyed one with its own old value, so the loop has no
    // conditional store to hinder vector code.
    for (int32_t x = 0; x < n; ++x)
        to[x] = from[x] == key ? to[x] : from[x];
}

VORN_VECTOR_CLONES void KeyedWords(uint32_t* to, const uint32_t* from, int32_t n, uint32_t key)
{
    KeyedPixels(to, from, n, key);
}

VORN_VECTOR_CLONES void KeyedWords(uint16_t* to, const uint16_t* from, int32_t n, uint16_t key)
{
    KeyedPixels(to, from, n, key);
}

} // namespace

template <class T>
NearestRows<T>::NearestRows(int32_t destWidth, int32_t sourceWidth, bool keyed, T key)
    : width(destWidth), keyed(keyed), key(key)
{
    if (destWidth == sourceWidth)
        return;
    columns.resize(size_t(destWidth));
    // The 64-bit product cannot overflow, and the result stays below sourceWidth. Five columns
    // from three give 0, 0, 1, 1, 2.
    for (int32_t x = 0; x < destWidth; ++x)
        columns[size_t(x)] = int32_t(int64_t(x) * sourceWidth / destWidth);
    if (keyed)
        line.resize(size_t(destWidth));
}

template <class T> void NearestRows<T>::Draw(T* to, const T* from, int32_t sourceRow)
{
    const bool again = sourceRow == lastRow;
    lastRow = sourceRow;
    if (!keyed)
    {
        if (again)
            std::memcpy(to, lastDrawn, size_t(width) * sizeof(T));
        else if (columns.empty())
            std::memcpy(to, from, size_t(width) * sizeof(T));
        else
            Gather(to, from, columns.data(), width);
        lastDrawn = to;
        return;
    }
    // A keyed destination row also holds background pixels, so it can't serve as the source for a
    // repeat; the gathered line is reused instead.
    if (!columns.empty())
    {
        if (!again)
            Gather(line.data(), from, columns.data(), width);
        from = line.data();
    }
    Keyed(to, from, width, key);
}

template <class T> void NearestRows<T>::Keyed(T* to, const T* from, int32_t n, T key)
{
    KeyedWords(to, from, n, key);
}

template <class T>
void NearestRows<T>::Gather(T* to, const T* from, const int32_t* columns, int32_t n)
{
    int32_t x = 0;
    if constexpr (sizeof(T) == 2 && std::endian::native == std::endian::little)
    {
        // Two 16-bit pixels a store: single 16-bit stores run at half the speed.
#pragma GCC unroll 4
        for (; x + 1 < n; x += 2)
        {
            // On a little-endian machine the low half is stored first, so the earlier pixel
            // belongs there.
            const uint32_t pair = uint32_t(from[columns[x]]) | uint32_t(from[columns[x + 1]]) << 16;
            std::memcpy(to + x, &pair, sizeof pair);
        }
    }
#pragma GCC unroll 4
    // Takes the odd last pixel after the pairs, or the whole row when pairing doesn't apply.
    for (; x < n; ++x)
        to[x] = from[columns[x]];
}

// The member definitions live in this file, so other pixel types would not link.
template class NearestRows<uint16_t>;
template class NearestRows<uint32_t>;

} // namespace Vorn::Platform
