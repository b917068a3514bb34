/*
 * Fetches a span of textured pixels, nearest or filtered, in vector groups and writes them opaque
 * for as long as the store mode allows. FetchRun returns an empty run where AVX2 is missing or
 * switched off. Otherwise FetchGroups tries sixteen filtered pixels at a time with AVX-512, then
 * hands the group where that stopped to the eight-wide loop. The returned run counts the pixels
 * stored from the start of the span; when pending is set, sources holds the eight texels that
 * follow them, not yet written. Builds without vector lanes get stubs that fetch nothing.
 */
#include "framework/rasterizer/VectorTexelFetch.h"

#include "framework/rasterizer/VectorTexelGroups.h"

#include <algorithm>
#include <atomic>

namespace Vorn
{

#ifdef VORN_VECTOR_LANES

namespace
{

using namespace TexelGroups;
using TexelStore = VectorTexelFetch::Store;
constexpr int Width = VectorTexelFetch::Width;

// Stores groups until fewer than eight pixels are left or a group fails the store test. That group
// goes to sources instead, with its real alphas, so sources needs room for eight values only.
// Never ends this way at the first group.
template <bool Filter>
VORN_TARGET_AVX2 VectorTexelFetch::Run
FetchRunAvx2(const RasterTexture& shared, TexelStore store, int32_t u, int32_t v, int32_t du,
             int32_t dv, int64_t count, uint32_t* pixels, uint32_t* sources)
{
    const Run8 constants = MakeRun8(shared, Filter, du, dv);
    // Filtering blends neighbouring texels, so the coordinate moves back half a texel to make its
    // fraction the weight between texel centres.
    const __m256i half = _mm256_set1_epi32(Filter ? 0x8000 : 0);
    // The product is taken unsigned so that a large step wraps instead of overflowing: du 0x8000
    // gives 0x40000 per group.
    const __m256i stepU =
        _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(du) * Width));
    const __m256i stepV =
        _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dv) * Width));
    // Alphas of 240 and more have their top four bits set; Always needs none.
    const __m256i opaque = _mm256_set1_epi32(store == TexelStore::Always ? 0 : 0xF0);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u));
    __m256i uh = _mm256_sub_epi32(Steps(u, du), half);
    __m256i vh = _mm256_sub_epi32(Steps(v, dv), half);

    VectorTexelFetch::Run run;
    for (; run.stored + Width <= count; run.stored += Width)
    {
        // The colours, and their alphas in the low byte of each lane.
        __m256i colour, alpha;
        FetchEight<Filter>(constants, uh, vh, &colour, &alpha);
        // testc holds when no lane lacks a bit of the mask. An alpha of 0xF0 passes and 0xEF,
        // without bit 0x10, fails the whole group; the zero mask of Always cannot fail.
        if (store == TexelStore::Never || !_mm256_testc_si256(alpha, opaque))
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(sources),
                                _mm256_or_si256(colour, _mm256_slli_epi32(alpha, 24)));
            run.pending = true;
            break;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + run.stored),
                            _mm256_or_si256(colour, alphaMask));
        uh = _mm256_add_epi32(uh, stepU);
        vh = _mm256_add_epi32(vh, stepV);
    }
    // Clears the upper register halves so that SSE code running afterwards pays no transition
    // penalty.
    _mm256_zeroupper();
    return run;
}

// Stores groups of sixteen filtered colours for as long as each group lies inside the
// texture and, for WhenOpaque, is all opaque; returns the pixels stored.
VORN_TARGET_AVX512 int64_t StoreBilinearRunAvx512(const RasterTexture& texture, TexelStore store,
                                                  int32_t u, int32_t v, int32_t du, int32_t dv,
                                                  int64_t count, uint32_t* pixels)
{
    constexpr int Group = 16;
    const uint32_t limit = FastLimit(texture, texture.width + 1);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i half = _mm512_set1_epi32(0x8000);
    __m512i uh = _mm512_sub_epi32(
        _mm512_add_epi32(_mm512_set1_epi32(u), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(du))),
        half);
    __m512i vh = _mm512_sub_epi32(
        _mm512_add_epi32(_mm512_set1_epi32(v), _mm512_mullo_epi32(lanes, _mm512_set1_epi32(dv))),
        half);
    const __m512i stepU =
        _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(du) * Group));
    const __m512i stepV =
        _mm512_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dv) * Group));
    const __m512i alphaMask = _mm512_set1_epi32(static_cast<int32_t>(0xFF000000u));

    int64_t stored = 0;
    for (; stored + Group <= count; stored += Group)
    {
        __m512i colour, total;
        // A refused group is left unwritten for the eight-wide loop.
        if (!FilterSixteen(texture, limit, uh, vh, &colour, &total))
            break;
        if (store == TexelStore::WhenOpaque &&
            _mm512_cmpgt_epu32_mask(total, _mm512_set1_epi32(239)) != 0xFFFF)
            break;
        _mm512_storeu_si512(pixels + stored, _mm512_or_si512(colour, alphaMask));
        uh = _mm512_add_epi32(uh, stepU);
        vh = _mm512_add_epi32(vh, stepV);
    }
    _mm256_zeroupper();
    return stored;
}

} // namespace

namespace
{
// Process-wide switches, read relaxed because they guard no other data.
std::atomic<bool> enabled{true};
std::atomic<bool> wideEnabled{true};
} // namespace

bool VectorTexelFetch::Available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available && enabled.load(std::memory_order_relaxed);
}

void VectorTexelFetch::SetEnabled(bool on)
{
    enabled = on;
}

void VectorTexelFetch::SetWideFormEnabled(bool on)
{
    wideEnabled = on;
}

// Does not look at the main switch, so callers test Available first, as FetchRun does.
bool VectorTexelFetch::WideFormAvailable()
{
    static const bool available =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return available && wideEnabled.load(std::memory_order_relaxed);
}

namespace
{

// Whole groups, through the sixteen-wide form first where it applies.
inline VectorTexelFetch::Run FetchGroups(const RasterTexture& texture, bool filter,
                                         TexelStore store, int32_t u, int32_t v, int32_t du,
                                         int32_t dv, int64_t count, uint32_t* pixels,
                                         uint32_t* sources)
{
    // Pixels the wide form stored. If it stops at 32 of 100, the narrow loop gets at most pixels
    // 32 to 47, so a run can end at 48 with nothing pending and more of the span left.
    int64_t wide = 0;
    if (filter && store != TexelStore::Never && VectorTexelFetch::WideFormAvailable())
    {
        wide = StoreBilinearRunAvx512(texture, store, u, v, du, dv, count, pixels);
        // The group the wide run stopped at goes through the narrow one.
        count = std::min<int64_t>(count - wide, 16);
        u = Offset(u, du, static_cast<uint32_t>(wide));
        v = Offset(v, dv, static_cast<uint32_t>(wide));
        pixels += wide;
    }
    VectorTexelFetch::Run run =
        filter ? FetchRunAvx2<true>(texture, store, u, v, du, dv, count, pixels, sources)
               : FetchRunAvx2<false>(texture, store, u, v, du, dv, count, pixels, sources);
    // Makes the count relative to the caller's first pixel again.
    run.stored += wide;
    return run;
}

} // namespace

VectorTexelFetch::Run VectorTexelFetch::FetchRun(const RasterTexture& texture, bool filter,
                                                 TexelStore store, int32_t u, int32_t v, int32_t du,
                                                 int32_t dv, int64_t count, uint32_t* pixels,
                                                 uint32_t* sources)
{
    // The vector forms take indexes as signed.
    if (!Available() || texture.texelCount > 0x7FFFFFFF)
        return {};
    Run run = FetchGroups(texture, filter, store, u, v, du, dv, count, pixels, sources);
    // With fewer than eight filtered pixels left, the group ending at the last pixel
    // overlaps the one before and writes its pixels again with the same values (the
    // scalar nearest fetch is cheap enough for such tails).
    const int64_t left = count - run.stored;
    // For a count of 20 with 16 stored, the last group starts at 12 and rewrites 12 to 15. Spans
    // shorter than a group have no room for this.
    if (filter && !run.pending && left > 0 && left < Width && count >= Width)
    {
        const uint32_t at = static_cast<uint32_t>(count - Width);
        // If this group is not all opaque, nothing is written to pixels and the run stays as it
        // was, not pending, although sources has been overwritten.
        if (FetchGroups(texture, filter, store, Offset(u, du, at), Offset(v, dv, at), du, dv, Width,
                        pixels + at, sources)
                .stored == Width)
            run.stored = count;
    }
    return run;
}

#else

bool VectorTexelFetch::Available()
{
    return false;
}

void VectorTexelFetch::SetEnabled(bool) {}

void VectorTexelFetch::SetWideFormEnabled(bool) {}

bool VectorTexelFetch::WideFormAvailable()
{
    return false;
}

VectorTexelFetch::Run VectorTexelFetch::FetchRun(const RasterTexture&, bool, TexelStore, int32_t,
                                                 int32_t, int32_t, int32_t, int64_t, uint32_t*,
                                                 uint32_t*)
{
    return {};
}

#endif

} // namespace Vorn
