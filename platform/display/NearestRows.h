#pragma once

#include <cstdint>
#include <vector>

namespace Vorn::Platform
{

// The rows of a nearest-sampled blit of 16- or 32-bit pixels, one destination row after
// another. The source column of each destination column is found once; a row drawn from
// the same source row as the one before is copied from it (or, keyed, from the gathered
// pixels) instead of sampled again. Keyed, source pixels equal to the key are left out.
template <class T> class NearestRows
{
public:
    NearestRows(int32_t destWidth, int32_t sourceWidth, bool keyed, T key);

    // Draws the destination row to from source row number sourceRow, whose first pixel
    // is from. Rows come top to bottom.
    void Draw(T* to, const T* from, int32_t sourceRow);

    // The inner loops, written so that the compiler turns them into vector code.
    static void Keyed(T* to, const T* from, int32_t n, T key);
    static void Gather(T* to, const T* from, const int32_t* columns, int32_t n);

private:
    int32_t width;
    bool keyed;
    T key;
    // Empty when the widths are equal.
    std::vector<int32_t> columns;
    std::vector<T> line;
    int32_t lastRow = -1;
    const T* lastDrawn = nullptr;
};

extern template class NearestRows<uint16_t>;
extern template class NearestRows<uint32_t>;

} // namespace Vorn::Platform
