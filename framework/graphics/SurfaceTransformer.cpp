/*
 * Draws images and byte masks straight into a locked surface in software. The public methods
 * choose a 16- or 32-bit template by the target's bitCount and draw nothing at another depth.
 * Rotation works backwards from the destination: each row gets a 16.16 start position in the
 * source, columns whose samples would leave the source are cut off, and RotatedRowVector takes
 * what it can before RotatedRow finishes the row. Stretching gathers source rows into a buffer
 * that SurfaceRow blends, and coverage drawing blends one colour along spans.
 */
#include "framework/graphics/SurfaceTransformer.h"

#include "framework/core/Truncate.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/RotatedRowVector.h"
#include "framework/graphics/SourcePixels.h"
#include "framework/graphics/SurfaceRow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn
{

namespace
{

// Colour channels are signed, so a negative one has to be clamped before the cast would turn it
// into a huge unsigned factor.
uint32_t TransformChannel(int32_t v)
{
    return uint32_t(std::clamp(v, 0, 255));
}

// Keeps green in the upper half and red and blue in the lower. The gaps between the fields let one
// multiplication by a weight of up to 32 scale the three channels at once without one running into
// the next.
uint32_t TransformSpread(uint32_t v, uint32_t spreadMask)
{
    v &= 0xFFFF;
    return ((v << 16) | v) & spreadMask;
}

// Undoes TransformSpread. Bits outside the spread mask must already be clear, or they would be
// ORed into a neighbouring field: 0x07E0F81F folds back to 0xFFFF.
uint32_t TransformFold(uint32_t r)
{
    return (r | (r >> 16)) & 0xFFFF;
}

// An 8-bit channel placed in a field of the target.
uint32_t TransformPlace(const SurfaceTarget& t, int k, uint32_t value8)
{
    // The clamp keeps the shift below within 0 to 8. With five bits and a shift of 11, 255 becomes
    // 31 and then 0xF800.
    const int32_t bits = std::clamp(t.channelBits[k], 0, 8);
    return ((value8 >> (8 - bits)) << t.shift[k]) & t.mask[k];
}

// The four texels around one sample and their blend weights, in the order top left, top right,
// bottom left, bottom right.
struct TransformWeights
{
    // Bilinear share times texel alpha, on a scale where 256 is the whole; the four together come
    // to at most 255.
    uint32_t w[4];
    uint32_t p[4];
};

// Blends count pixels, moving (cos16, sin16) through the source for each one. The caller must have
// limited count so that the texels to the right of and below each sample exist, because no bounds
// are tested here.
template <class T>
void RotatedRow(const SurfaceTarget& t, T* dest, int32_t count, int64_t u, int64_t v, int64_t cos16,
                int64_t sin16, const SourcePixels& pixels, const Rect& r, const Color& tint,
                bool additive)
{
    const bool tinted = !(tint == Color::White);
    const uint32_t ta = TransformChannel(tint.alpha);
    const uint32_t tc[3] = {TransformChannel(tint.red), TransformChannel(tint.green),
                            TransformChannel(tint.blue)};
    // Zero turns the packed 16-bit path off, so that other layouts go through the masks channel by
    // channel.
    const uint32_t spreadMask = t.standardOrder ? t.SpreadMask() : 0;
    for (int32_t i = 0; i < count; ++i, u += cos16, v += sin16)
    {
        const int32_t ix = int32_t(u >> 16);
        const int32_t iy = int32_t(v >> 16);
        // The fraction is forced odd, so it lies between 1 and 0xFFFF and neither it nor its
        // complement to 0x10000 is ever zero.
        const uint32_t fu = uint32_t((u & 0xFFFE) + 1);
        const uint32_t fv = uint32_t((v & 0xFFFE) + 1);
        TransformWeights s;
        s.p[0] = pixels.At(r.x + ix, r.y + iy);
        s.p[1] = pixels.At(r.x + ix + 1, r.y + iy);
        s.p[2] = pixels.At(r.x + ix, r.y + iy + 1);
        s.p[3] = pixels.At(r.x + ix + 1, r.y + iy + 1);
        const uint32_t bilinear[4] = {uint32_t((uint64_t(0x10000 - fu) * (0x10000 - fv)) >> 16),
                                      uint32_t((uint64_t(fu) * (0x10000 - fv)) >> 16),
                                      uint32_t((uint64_t(fv) * (0x10000 - fu)) >> 16),
                                      uint32_t((uint64_t(fu) * fv) >> 16)};
        uint32_t total = 0;
        for (int k = 0; k < 4; ++k)
        {
            // An opaque texel hit exactly has fu = fv = 1 and a share of 0xFFFE, and 0xFFFE x 255
            // >> 16 gives 254. The destination then keeps a weight of 2.
            s.w[k] = (bilinear[k] * (s.p[k] >> 24)) >> 16;
            // An additive draw leaves the tint's alpha out here, because it multiplies it into the
            // colour factor further down.
            if (tinted && !additive)
                s.w[k] = (s.w[k] * ta) >> 8;
            total += s.w[k];
        }
        // The weights already hold the alpha, so these sums are premultiplied colour, and a shift
        // by 8 brings them back to 8-bit range.
        uint32_t sum[3] = {0, 0, 0};
        for (int k = 0; k < 4; ++k)
        {
            sum[0] += ((s.p[k] >> 16) & 0xFF) * s.w[k];
            sum[1] += ((s.p[k] >> 8) & 0xFF) * s.w[k];
            sum[2] += (s.p[k] & 0xFF) * s.w[k];
        }
        const uint32_t d = dest[i];
        if (additive)
        {
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
            {
                // With a sum of 200 after the shift, alpha 255 and a tint channel of 128, the
                // factor is 128 and the result 100, which is 12 in a five-bit field.
                const uint32_t scaled = ((sum[c] >> 8) * (ta * tc[c] / 255)) / 256;
                const int32_t bits = std::clamp(t.channelBits[c], 0, 8);
                // The index adds two channel values and can pass the field's maximum: up to 31 +
                // 31 = 62 for five bits. The saturation table must reach that far.
                const uint32_t index = ((d & t.mask[c]) >> t.shift[c]) + (scaled >> (8 - bits));
                out |= uint32_t(t.saturate[c][index]) << t.shift[c];
            }
            dest[i] = T(out);
            continue;
        }
        // Since total is at most 255, this is at least 1 and cannot wrap. Source and destination
        // weights add up to 256, which keeps the added parts from carrying out of their field.
        const uint32_t wd = 256 - total;
        if (tinted)
        {
            // The + 1 on the tint channel makes 255 a factor of 256, so a full channel leaves the
            // source value unchanged.
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
                out |= TransformPlace(t, c, (((sum[c] >> 8) * (tc[c] + 1)) >> 8) & 0xFF) +
                       ((((d & t.mask[c]) * wd) >> 8) & t.mask[c]);
            dest[i] = T(out);
        }
        else if (t.bitCount == 32 && t.standardOrder)
        {
            // Red and blue share one accumulator. Blue reaches at most 255 x 255 = 65025, which
            // stays below bit 16 and so never carries into red.
            uint32_t rb = 0;
            uint32_t g = 0;
            for (int k = 0; k < 4; ++k)
            {
                rb += (s.p[k] & 0x00FF00FF) * s.w[k];
                g += (s.p[k] & 0x0000FF00) * s.w[k];
            }
            dest[i] = T((((rb >> 8) & 0x00FF00FF) + (((d & 0x00FF00FF) * wd >> 8) & 0x00FF00FF)) |
                        (((g >> 8) & 0x0000FF00) + (((d & 0x0000FF00) * wd >> 8) & 0x0000FF00)));
        }
        else if (spreadMask != 0)
        {
            // The source is packed straight into spread form, with green moved up by 16 bits. The
            // destination weight drops to five bits to fit the gaps: where nothing covers the
            // pixel, 256 becomes 32, and multiplying by 32 and shifting back by 5 returns the
            // pixel exactly.
            const uint32_t red = sum[0] >> 8;
            const uint32_t green = sum[1] >> 8;
            const uint32_t blue = sum[2] >> 8;
            const bool six = t.Is565();
            const uint32_t source = six ? (((green >> 2) << 21) | ((red >> 3) << 11) | (blue >> 3))
                                        : (((green >> 3) << 21) | ((red >> 3) << 10) | (blue >> 3));
            const uint32_t r =
                (source + ((((wd >> 3) * TransformSpread(d, spreadMask)) >> 5) & spreadMask)) &
                spreadMask;
            dest[i] = T(TransformFold(r));
        }
        else
        {
            // The general path for other layouts, with each channel placed through its own shift,
            // width and mask.
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
                out |=
                    TransformPlace(t, c, sum[c] >> 8) + ((((d & t.mask[c]) * wd) >> 8) & t.mask[c]);
            dest[i] = T(out);
        }
    }
}

// Maps each row's first column back into the source, then steps by the cosine and sine. The
// position is worked out afresh for each row, so rounding in the steps does not build up down the
// image.
template <class T>
void RotatedT(const SurfaceTarget& t, MemoryImage& source, const Rect& r, float x, float y,
              const FRect& box, double angle, float cx, float cy, const Color& tint, bool additive)
{
    SourcePixels pixels(source);
    const int64_t cos16 = TruncateToInt32(std::cos(angle) * 65536);
    const int64_t sin16 = TruncateToInt32(std::sin(angle) * 65536);
    const int32_t x0 = TruncateToInt32(box.x);
    const int32_t y0 = TruncateToInt32(box.y);
    // The last column counted from x0, inclusive; the row's range is first to end with both ends
    // drawn.
    const int32_t last = TruncateToInt32(box.width - 1.0);
    const float a = float(x0) - cx - x;
    const float cf = float(std::cos(angle));
    const float sf = float(std::sin(angle));
    // 64-bit sizes keep size << 16 from overflowing in the range arithmetic below.
    const int64_t w = r.width;
    const int64_t h = r.height;
    // The untinted blend has vector forms for direct sources whose sides fit 16.16 lanes.
    const SurfaceLayout layout = t.Layout();
    const BlitRow::Vectors vectors = tint == Color::White && !additive && pixels.Direct() &&
                                             source.width < 32768 && source.height < 32768
                                         ? BlitRow::InUse()
                                         : BlitRow::Vectors::None;
    // Stays null when the pixels are not direct; the vectors are None in that case.
    const uint32_t* texels = pixels.Direct() ? pixels.Row(r.x, r.y, 0) : nullptr;
    for (int32_t row = 0; row < box.height; ++row)
    {
        const int32_t Y = y0 + row;
        if (Y < 0 || Y >= t.height)
            continue;
        const float b = float(Y) - cy - y;
        int64_t u = TruncateToInt32((a * cf - b * sf + cx) * 65536.0);
        int64_t v = TruncateToInt32((a * sf + b * cf + cy) * 65536.0);
        int64_t first = 0;
        int64_t end = last;
        // Shrinks first and end to the columns whose position has a whole part from 0 to size - 2,
        // so that the neighbour one further on exists. It runs for u and for v on the same range,
        // which leaves their intersection. False means that the row has nothing to draw.
        auto narrow = [&](int64_t pos, int64_t step, int64_t size) -> bool
        {
            if (step > 0)
            {
                if ((pos >> 16) >= size - 1)
                    return false;
                // A step is at most 0x10000, so the truncated quotient still lands above zero.
                // From -0x20000 with step 0x8000 it gives column 6, at position 0x10000.
                const int64_t f = (0x10000 - pos) / step;
                if (f > 0)
                    first = std::max(first, f);
                // For size 4, position 0 and step 0x10000 this is 2, whose sample reads texels 2
                // and 3.
                end = std::min(end, ((size << 16) - pos - 0x17FFF) / step);
            }
            else if (step < 0)
            {
                if (pos < 0)
                    return false;
                // Walking backwards, the start may lie beyond the far edge. For size 4, position
                // 0x50000 and step -0x10000 this gives column 3, at position 0x20000, the last one
                // with a neighbour.
                const int64_t f = ((size << 16) - pos - 0x27FFF) / step;
                if (f >= 0)
                    first = std::max(first, f);
                end = std::min(end, (0x7FFF - pos) / step);
            }
            else if (!(pos >= 0 && pos < (size << 16) - 0x10000))
            {
                // Without a step the position is the same for the whole row, so one test decides
                // for all columns.
                return false;
            }
            return true;
        };
        if (!narrow(u, cos16, w) || !narrow(v, sin16, h))
            continue;
        // Columns outside the surface are never written.
        first = std::max<int64_t>(first, -int64_t(x0));
        end = std::min<int64_t>(end, int64_t(t.width) - 1 - x0);
        if (first > end)
            continue;
        // The start moves on together with dest, or the image would slide along the row wherever
        // its left part is cut.
        u += first * cos16;
        v += first * sin16;
        T* dest = t.Row<T>(Y) + x0 + first;
        const int32_t n = int32_t(end - first + 1);
        const RotatedRowVector::Samples samples{texels, source.width, u, v, cos16, sin16};
        // The scalar loop takes over after the columns already done, with the position advanced by
        // as many steps.
        const int32_t done = RotatedRowVector::Run(layout, vectors, dest, n, samples);
        RotatedRow<T>(t, dest + done, n - done, u + done * cos16, v + done * sin16, cos16, sin16,
                      pixels, r, tint, additive);
    }
}

// Works out the source columns once for all rows, then gathers and blends row by row.
template <class T>
void StretchNearestT(const SurfaceTarget& t, MemoryImage& source, const NativeDisplay& display,
                     const Rect& d, const FRect& s, const Color& tint, bool additive, bool mirrored)
{
    const SourcePixels pixels(source, display);
    const bool tinted = !(tint == Color::White);
    const SurfaceRow::Tint factors(tint);
    using Op = SurfaceRow::Op;
    const Op op = additive ? (tinted ? Op::StretchTintedAdditive : Op::StretchAdditive)
                           : (tinted ? Op::StretchTintedOver : Op::StretchOver);
    // Source column of each destination pixel, right to left when mirrored.
    std::vector<int32_t> columns(size_t(d.width));
    int64_t u = TruncateToInt32(s.x * 65536);
    // Ten source pixels over twenty destination pixels give a step of 0x8000, so the columns run
    // 0, 0, 1, 1. The clamp below holds a source rectangle that overruns the image at its edge
    // pixels.
    const int64_t ustep = TruncateToInt32(s.width * 65536 / d.width);
    for (int32_t col = 0; col < d.width; ++col, u += ustep)
        columns[size_t(mirrored ? d.width - 1 - col : col)] =
            std::clamp<int32_t>(int32_t(u >> 16), 0, source.width - 1);
    std::vector<uint32_t> row(size_t(d.width));
    // No clamped row is -1, so the first pass gathers.
    int32_t gathered = -1;
    int64_t v = TruncateToInt32(s.y * 65536);
    const int64_t vstep = TruncateToInt32(s.height * 65536 / d.height);
    for (int32_t i = 0; i < d.height; ++i, v += vstep)
    {
        const int32_t sy = std::clamp<int32_t>(int32_t(v >> 16), 0, source.height - 1);
        // When the image is enlarged downwards, several destination rows share one source row and
        // reuse the buffer, so SurfaceRow::Run must leave it unchanged.
        if (sy != gathered)
        {
            pixels.Gather(sy, columns.data(), d.width, row.data());
            gathered = sy;
        }
        SurfaceRow::Run(op, t, t.Row<T>(d.y + i) + d.x, row.data(), d.width, factors);
    }
}

// Blends a single colour into the spans, weighted by a mask whose first byte belongs to surface
// pixel (coverageX, coverageY). Each span pixel inside the surface must have a byte in that mask.
template <class T>
void CoverageT(const SurfaceTarget& t, const Span* spans, int count, const Color& color,
               const uint8_t* coverage, int coverageX, int coverageY, int coveragePitch)
{
    const uint32_t c[3] = {TransformChannel(color.red), TransformChannel(color.green),
                           TransformChannel(color.blue)};
    uint32_t value = 0;
    // Scales the colour in place inside each field: with mask 0x1F, 255 gives 30.
    for (int k = 0; k < 3; ++k)
        value |= ((c[k] * t.mask[k]) >> 8) & t.mask[k];
    const uint32_t alpha = TransformChannel(color.alpha);
    for (int i = 0; i < count; ++i)
    {
        const Span& span = spans[i];
        if (span.y < 0 || span.y >= t.height)
            continue;
        T* row = t.Row<T>(span.y);
        const ptrdiff_t maskRow = ptrdiff_t(span.y - coverageY) * coveragePitch;
        for (int32_t k = 0; k < span.length; ++k)
        {
            const int32_t x = span.x + k;
            if (x < 0 || x >= t.width)
                continue;
            const uint32_t cover = coverage[maskRow + (x - coverageX)];
            // Adding 1 lets full coverage pass the alpha on unchanged: 256 x 128 >> 8 is 128. Zero
            // coverage gives weight 0 for any alpha, which leaves the pixel's channels as they
            // were.
            const uint32_t weight = ((cover + 1) * alpha) >> 8;
            const uint32_t d = row[x];
            uint32_t out = 0;
            for (int m = 0; m < 3; ++m)
                out |= (((value & t.mask[m]) * weight + (d & t.mask[m]) * (256 - weight)) >> 8) &
                       t.mask[m];
            row[x] = T(out);
        }
    }
}

} // namespace

void SurfaceTransformer::Rotated(const SurfaceTarget& target, MemoryImage& source,
                                 const Rect& sourceRect, float x, float y, const FRect& box,
                                 double angle, float cx, float cy, const Color& tint, bool additive)
{
    // The footprint of every sample must lie inside the source image.
    const Rect r = sourceRect.Intersection(Rect(0, 0, source.width, source.height));
    // A rectangle that crosses the image's edge is refused, not trimmed. Each sample blends two
    // columns and two rows, hence the minimum of 2 x 2.
    if (!(r == sourceRect) || r.width < 2 || r.height < 2)
        return;
    if (target.bitCount == 16)
        RotatedT<uint16_t>(target, source, r, x, y, box, angle, cx, cy, tint, additive);
    else if (target.bitCount == 32)
        RotatedT<uint32_t>(target, source, r, x, y, box, angle, cx, cy, tint, additive);
}

void SurfaceTransformer::StretchNearest(const SurfaceTarget& target, MemoryImage& source,
                                        const NativeDisplay& display, const Rect& dest,
                                        const FRect& sourceRect, const Color& tint, bool additive,
                                        bool mirrored)
{
    const Rect d = dest.Intersection(Rect(0, 0, target.width, target.height));
    // The destination must already be clipped to the surface, since one that overruns it draws
    // nothing. The size tests also keep the divisions by width and height, and the clamps to size
    // - 1, valid.
    if (!(d == dest) || d.width <= 0 || d.height <= 0 || source.width <= 0 || source.height <= 0)
        return;
    if (target.bitCount == 16)
        StretchNearestT<uint16_t>(target, source, display, d, sourceRect, tint, additive, mirrored);
    else if (target.bitCount == 32)
        StretchNearestT<uint32_t>(target, source, display, d, sourceRect, tint, additive, mirrored);
}

void SurfaceTransformer::Coverage(const SurfaceTarget& target, const Span* spans, int count,
                                  const Color& color, const uint8_t* coverage, int coverageX,
                                  int coverageY, int coveragePitch)
{
    if (target.bitCount == 16)
        CoverageT<uint16_t>(target, spans, count, color, coverage, coverageX, coverageY,
                            coveragePitch);
    else if (target.bitCount == 32)
        CoverageT<uint32_t>(target, spans, count, color, coverage, coverageX, coverageY,
                            coveragePitch);
}

} // namespace Vorn
