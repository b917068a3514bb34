/*
 * Draws an unscaled area of an image onto a surface by choosing a SurfaceRow operation and feeding
 * it source rows. Each public method first turns away surface depths other than 16 and 32 bits,
 * then wraps the image in SourcePixels and leaves the walk to Rows. Nothing is clipped here, so
 * the area has to lie inside both images.
 */
#include "framework/graphics/SurfaceBlitter.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/SourcePixels.h"
#include "framework/graphics/SurfaceRow.h"

namespace Vorn
{

namespace
{

using Op = SurfaceRow::Op;

// Runs op over the area: in one block where the source's rows lie in memory as they
// are read, else row by row (a mirrored blit reads each source row backwards).
void Rows(const SurfaceTarget& t, SourcePixels& pixels, const BlitArea& area, bool mirrored, Op op,
          const Color& tint)
{
    const SurfaceRow::Tint factors(tint);
    const int32_t bytes = t.bitCount / 8;
    // The pointer counts bytes, because the pitch added per row does too; the cast widens the
    // offset before it is multiplied.
    uint8_t* to = t.Row<uint8_t>(area.destY) + ptrdiff_t(area.destX) * bytes;
    if (!mirrored && pixels.Direct())
    {
        // The source step is pixels.Width(), in pixels, while the destination step is the pitch in
        // bytes.
        SurfaceRow::Run(op, t,
                        SurfaceRow::Block{to, t.pitch,
                                          pixels.Row(area.sourceX, area.sourceY, area.width),
                                          pixels.Width(), area.width, area.height},
                        factors);
        return;
    }
    for (int32_t row = 0; row < area.height; ++row, to += t.pitch)
    {
        const int32_t sy = area.sourceY + row;
        // The row is used up before the next one is requested.
        const uint32_t* from = mirrored ? pixels.MirroredRow(area.sourceX, sy, area.width)
                                        : pixels.Row(area.sourceX, sy, area.width);
        SurfaceRow::Run(op, t, to, from, area.width, factors);
    }
}

bool Supported(const SurfaceTarget& target)
{
    return target.bitCount == 16 || target.bitCount == 32;
}

} // namespace

void SurfaceBlitter::AlphaPath(const SurfaceTarget& target, MemoryImage& source,
                               const NativeDisplay& display, const BlitArea& area,
                               const Color& tint, bool mirrored)
{
    if (!Supported(target))
        return;
    // The flags are brought up to date before SourcePixels is built from the image.
    source.RecomputeAlphaFlags();
    SourcePixels pixels(source, display);
    Rows(target, pixels, area, mirrored, tint == Color::White ? Op::Over : Op::TintedOver, tint);
}

void SurfaceBlitter::SoftwareCopy(const SurfaceTarget& target, MemoryImage& source,
                                  const NativeDisplay& display, const BlitArea& area)
{
    if (!Supported(target))
        return;
    SourcePixels pixels(source, display);
    // hasTransparency is taken as it stands, without the recomputation AlphaPath does, so it has
    // to be current by now.
    Rows(target, pixels, area, false, source.hasTransparency ? Op::KeyedCopy : Op::Copy,
         Color::White);
}

void SurfaceBlitter::ChangesOften(const SurfaceTarget& target, MemoryImage& source,
                                  const BlitArea& area)
{
    if (!Supported(target))
        return;
    // Built without a display, so the operation gets the image's own pixels and has to convert
    // them while blending.
    SourcePixels pixels(source);
    Rows(target, pixels, area, false, Op::Often, Color::White);
}

void SurfaceBlitter::Additive(const SurfaceTarget& target, MemoryImage& source,
                              const NativeDisplay& display, const BlitArea& area, const Color& tint,
                              bool mirrored)
{
    if (!Supported(target))
        return;
    source.RecomputeAlphaFlags();
    SourcePixels pixels(source, display);
    Rows(target, pixels, area, mirrored, tint == Color::White ? Op::Additive : Op::TintedAdditive,
         tint);
}

} // namespace Vorn
