/*
 * Blends, copies or adds blocks of source pixels onto a 16- or 32-bit surface, with one rule per
 * Op. Run offers the block to the vector code, which reports how many left-hand columns it
 * finished in every row, and RunPlain does the remaining columns pixel by pixel. RunPlain picks
 * the pixel type from the depth, RunPlainT the loop for the op, and the small functions above them
 * do the arithmetic. The vector code repeats these formulas, so a change to rounding here has to
 * be made there too, or a seam shows inside a row.
 */
#include "framework/graphics/SurfaceRow.h"

#include "framework/graphics/BlitRow.h"
#include "framework/graphics/SurfaceRowVector.h"

#include <algorithm>

namespace Vorn
{

namespace
{

using Op = SurfaceRow::Op;

// Puts green in the high half and red and blue in the low half. The gaps between fields let one
// multiplication by up to 32 scale all three: in 565, blue's 31 * 32 = 992 stays below bit 10, and
// red starts at bit 11.
uint32_t RowSpread(uint32_t v, uint32_t spreadMask)
{
    v &= 0xFFFF;
    return ((v << 16) | v) & spreadMask;
}

uint32_t RowFold(uint32_t r)
{
    return (r | (r >> 16)) & 0xFFFF;
}

// Adds p to the destination weighted by 256 - a. A source channel no larger than its alpha can't
// carry into the next: 200 under alpha 128 and channel 100 gives 100 + 100 = 200.
uint32_t Untinted(const SurfaceTarget& t, uint32_t d, uint32_t p, uint32_t spreadMask)
{
    const uint32_t a = p >> 24;
    if (t.bitCount == 32)
        return ((((d & 0x00FF00FF) * (256 - a)) >> 8) & 0x00FF00FF) + p +
               ((((d & 0x0000FF00) * (256 - a)) >> 8) & 0x0000FF00);
    // The packed form weighs in 32nds to fit the gaps, so alpha 1 already lowers the weight from
    // 32 to 31.
    if (spreadMask != 0)
        return (RowFold((((256 - a) >> 3) * RowSpread(d, spreadMask) >> 5) & spreadMask) + p) &
               0xFFFF;
    uint32_t out = p;
    for (int k = 0; k < 3; ++k)
        out += (((d & t.mask[k]) * (256 - a)) >> 8) & t.mask[k];
    return out & 0xFFFF;
}

uint32_t Tinted(const SurfaceTarget& t, uint32_t d, uint32_t p, const SurfaceRow::Tint& f,
                uint32_t spreadMask)
{
    const uint32_t a = p >> 24;
    // A fully opaque result must drop the destination, since inv would still be 1. White under a
    // white tint gives 255 * 255 >> 8 = 254 here, but 255 if a white destination were mixed in.
    const bool alone = a == 255 && f.ta == 255;
    const uint32_t inv = 256 - a * f.ta / 255;
    // With one factor for all channels, red and blue share a multiplication and their order makes
    // no difference.
    if (f.grey && t.bitCount == 32)
    {
        const uint32_t g = f.tc[0];
        if (alone)
            return (((g * (p & 0x00FF00FF)) >> 8) & 0x00FF00FF) |
                   ((((p & 0x0000FF00) * g) >> 8) & 0x0000FF00);
        return ((((d & 0x00FF00FF) * inv + (p & 0x00FF00FF) * g) >> 8) & 0x00FF00FF) |
               ((((d & 0x0000FF00) * inv + (p & 0x0000FF00) * g) >> 8) & 0x0000FF00);
    }
    if (f.grey && spreadMask != 0)
    {
        const uint32_t g = f.tc[0] >> 3;
        if (alone)
            return RowFold(((g * RowSpread(p, spreadMask)) >> 5) & spreadMask);
        return RowFold(
            ((g * RowSpread(p, spreadMask) + RowSpread(d, spreadMask) * (inv >> 3)) >> 5) &
            spreadMask);
    }
    // 0xFF0000 * 256 already fills the top of 32 bits, so the sum of two products is kept in 64.
    uint64_t out = 0;
    for (int k = 0; k < 3; ++k)
    {
        const uint64_t m = t.mask[k];
        if (alone)
            out += (((p & m) * f.tc[k]) >> 8) & m;
        else
            out += ((((d & m) * inv) + (p & m) * f.tc[k]) >> 8) & m;
    }
    return uint32_t(out);
}

uint32_t OftenPixel(const SurfaceTarget& t, uint32_t d, uint32_t s)
{
    const uint32_t a = s >> 24;
    if (t.standardOrder && t.Is565())
    {
        const uint32_t D = RowSpread(d, 0x07E0F81F);
        const uint32_t S = ((s & 0xFC00) << 11) | ((s >> 3) & 0x1F) | ((s >> 8) & 0xF800);
        // S - D may wrap below zero. The shift then spoils only bits 27 to 31, which the mask
        // removes, leaving ((32 - w) * D + w * S) >> 5 in effect. As w stops at 31, alpha 255 over
        // a field of 0 turns 31 into 30.
        return RowFold((D + (((S - D) * (a >> 3)) >> 5)) & 0x07E0F81F);
    }
    if (t.standardOrder && t.Is555())
    {
        const uint32_t D = RowSpread(d, 0x03E07C1F);
        const uint32_t S = ((s >> 3) & 0x1F) | ((s >> 9) & 0x7C00) | ((s & 0xF800) << 10);
        return RowFold((D + (((S - D) * (a >> 3)) >> 5)) & 0x03E07C1F);
    }
    if (t.bitCount == 32 && t.standardOrder)
    {
        uint32_t out = 0;
        for (const uint32_t m : {0x00FF00FFu, 0x0000FF00u})
            out |= ((d & m) + ((((s & m) - (d & m)) * a) >> 8)) & m;
        return out;
    }
    const uint32_t c[3] = {(s >> 16) & 0xFF, (s >> 8) & 0xFF, s & 0xFF};
    uint64_t out = 0;
    for (int k = 0; k < 3; ++k)
    {
        // The two depths round differently: 16-bit multiplies by the mask before dividing by 256,
        // while 32-bit drops the fraction of c * a / 256 first.
        const uint64_t m = t.mask[k];
        if (t.bitCount == 16)
            out += ((((d & m) * (256 - a)) + (m * c[k] * a) / 256 + (m >> 1)) >> 8) & m;
        else
            out += ((((d & m) * (256 - a)) + m * ((c[k] * a) / 256) + (m >> 1)) >> 8) & m;
    }
    return uint32_t(out);
}

// Each channel added through the saturation tables, the source's scaled by the tint.
uint32_t Saturated(const SurfaceTarget& t, uint32_t d, uint32_t p, const SurfaceRow::Tint* tint)
{
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
    {
        const uint32_t m = t.mask[k];
        // Untinted, two 5-bit fields can reach index 62, so the table has to extend past the
        // field's maximum. With tc 128, fields 20 and 20 give 20 + 10 = 30.
        const uint32_t index =
            tint ? ((d & m) >> t.shift[k]) + tint->tc[k] * ((p & m) >> t.shift[k]) / 256
                 : ((d & m) + (p & m)) >> t.shift[k];
        out |= uint32_t(t.saturate[k][index]) << t.shift[k];
    }
    return out;
}

// The nearest stretch's mix of a pixel of alpha a >= 1.
uint32_t StretchMix(const SurfaceTarget& t, uint32_t d, uint32_t p)
{
    // Weighs in 256ths at both depths, unlike the packed path of Untinted. At alpha 255 the
    // destination's weight of 1 is shifted out entirely, leaving p.
    const uint32_t a = p >> 24;
    uint32_t result = p;
    for (int k = 0; k < 3; ++k)
        result += (((d & t.mask[k]) * (256 - a)) >> 8) & t.mask[k];
    return result;
}

// The same with a tint whose share of the pixel, inv, is below 256.
uint32_t StretchTintedMix(const SurfaceTarget& t, uint32_t d, uint32_t p, uint32_t inv,
                          const SurfaceRow::Tint& tint)
{
    // Has no separate opaque case, so white on white with a full white tint stays 255, where
    // Tinted gives 254.
    uint32_t result = 0;
    for (int k = 0; k < 3; ++k)
        result += ((((d & t.mask[k]) * inv) + (p & t.mask[k]) * tint.tc[k]) >> 8) & t.mask[k];
    return result;
}

// The destination goes in by reference, so a rule leaves a pixel alone by not assigning it.
template <class T, class Pixel> void EachPixel(T* dest, const uint32_t* source, int n, Pixel pixel)
{
    for (int i = 0; i < n; ++i)
        pixel(dest[i], source[i]);
}

template <class T>
void RunPlainT(Op op, const SurfaceTarget& t, T* dest, const uint32_t* source, int n,
               const SurfaceRow::Tint& tint)
{
    // A mask of 0 sends the mixes to the channel-by-channel path.
    const uint32_t spreadMask = t.standardOrder ? t.SpreadMask() : 0;
    switch (op)
    {
    case Op::Over:
        EachPixel(dest, source, n,
                  [&](T& d, uint32_t p)
                  {
                      const uint32_t a = p >> 24;
                      // A shortcut only: Untinted would give the same pixel, as a weight of 1
                      // shifts out to 0.
                      if (a == 255)
                          d = T(p);
                      else if (a != 0)
                          d = T(Untinted(t, d, p, spreadMask));
                  });
        break;
    case Op::TintedOver:
        EachPixel(dest, source, n,
                  [&](T& d, uint32_t p)
                  {
                      if ((p >> 24) != 0)
                          d = T(Tinted(t, d, p, tint, spreadMask));
                  });
        break;
    case Op::Copy:
        EachPixel(dest, source, n, [](T& d, uint32_t p) { d = T(p); });
        break;
    case Op::KeyedCopy:
        EachPixel(dest, source, n,
                  [](T& d, uint32_t p)
                  {
                      // The smallest value with a non-zero alpha; partly transparent pixels are
                      // copied unmixed.
                      if (p >= 0x01000000)
                          d = T(p);
                  });
        break;
    case Op::Often:
        EachPixel(dest, source, n, [&](T& d, uint32_t s) { d = T(OftenPixel(t, d, s)); });
        break;
    case Op::Additive:
    case Op::TintedAdditive:
    {
        const SurfaceRow::Tint* scale = op == Op::TintedAdditive ? &tint : nullptr;
        EachPixel(dest, source, n,
                  [&](T& d, uint32_t p)
                  {
                      if ((p & 0x00FFFFFF) != 0)
                          d = T(Saturated(t, d, p, scale));
                  });
        break;
    }
    case Op::StretchOver:
        EachPixel(dest, source, n,
                  [&](T& d, uint32_t p)
                  {
                      if ((p >> 24) != 0)
                          d = T(StretchMix(t, d, p));
                  });
        break;
    case Op::StretchTintedOver:
        EachPixel(dest, source, n,
                  [&](T& d, uint32_t p)
                  {
                      // Tests the alpha after tinting: 1 * 100 / 255 is 0 and leaves the pixel,
                      // while TintedOver would still mix it.
                      const uint32_t scaled = (p >> 24) * tint.ta / 255;
                      if (scaled != 0)
                          d = T(StretchTintedMix(t, d, p, 256 - scaled, tint));
                  });
        break;
    case Op::StretchAdditive:
    case Op::StretchTintedAdditive:
    {
        const SurfaceRow::Tint* scale = op == Op::StretchTintedAdditive ? &tint : nullptr;
        EachPixel(dest, source, n,
                  [&](T& d, uint32_t p)
                  {
                      // Tests the whole word, so opaque black is still processed here, though
                      // Additive skips it.
                      if (p != 0)
                          d = T(Saturated(t, d, p, scale));
                  });
        break;
    }
    }
}

void* PixelAfter(void* dest, int count, int32_t bitCount)
{
    return static_cast<uint8_t*>(dest) + ptrdiff_t(count) * (bitCount / 8);
}

} // namespace

// Relies on ta being declared before tc, and tc before grey. Alpha 128 and red 200 give 128 * 200
// / 255 = 100. Grey compares the scaled channels, so any colour at alpha 0 counts as grey.
SurfaceRow::Tint::Tint(const Color& tint)
    : ta(uint32_t(std::clamp(tint.alpha, 0, 255))),
      tc{ta * uint32_t(std::clamp(tint.red, 0, 255)) / 255,
         ta * uint32_t(std::clamp(tint.green, 0, 255)) / 255,
         ta * uint32_t(std::clamp(tint.blue, 0, 255)) / 255},
      grey(tc[0] == tc[1] && tc[1] == tc[2])
{
}

void SurfaceRow::RunPlain(Op op, const SurfaceTarget& target, const Block& block, const Tint& tint)
{
    for (int row = 0; row < block.height; ++row)
    {
        // destPitch counts bytes but sourcePitch counts pixels. Depths other than 16 and 32 draw
        // nothing.
        void* dest = static_cast<uint8_t*>(block.dest) + ptrdiff_t(row) * block.destPitch;
        const uint32_t* source = block.source + ptrdiff_t(row) * block.sourcePitch;
        if (target.bitCount == 16)
            RunPlainT(op, target, static_cast<uint16_t*>(dest), source, block.width, tint);
        else if (target.bitCount == 32)
            RunPlainT(op, target, static_cast<uint32_t*>(dest), source, block.width, tint);
    }
}

void SurfaceRow::Run(Op op, const SurfaceTarget& target, const Block& block, const Tint& tint)
{
    // A width of 21 in groups of eight gives 16 columns done and leaves a block 5 wide with the
    // same pitches and height. A result of 0 leaves the whole block to RunPlain.
    const int done = SurfaceRowVector::Run(op, target.Layout(), BlitRow::InUse(), block, tint);
    if (done < block.width)
        RunPlain(op, target,
                 Block{PixelAfter(block.dest, done, target.bitCount), block.destPitch,
                       block.source + done, block.sourcePitch, block.width - done, block.height},
                 tint);
}

void SurfaceRow::Run(Op op, const SurfaceTarget& target, void* dest, const uint32_t* source, int n,
                     const Tint& tint)
{
    // The pitches can be 0 because only row 0 is addressed.
    Run(op, target, Block{dest, 0, source, 0, n, 1}, tint);
}

void SurfaceRow::RunPlain(Op op, const SurfaceTarget& target, void* dest, const uint32_t* source,
                          int n, const Tint& tint)
{
    RunPlain(op, target, Block{dest, 0, source, 0, n, 1}, tint);
}

} // namespace Vorn
