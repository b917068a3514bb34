#pragma once

#include "platform/display/SurfaceRect.h"
#include "platform/display/SurfaceResult.h"

#include <vector>

namespace Vorn::Platform
{

class Surface;

// Copies a frame onto the surface that holds the picture shown, row by row and only where
// the two differ, so that surface stays the record of the last frame; tells which parts it
// changed. Changed rows that touch form one rectangle, as wide as the changed pixels of its
// rows.
class ChangedRows
{
public:
    // Copies the area from of frame onto the area to of shown (of the same size, inside their
    // surfaces, of one format; frame unlocked). The rectangles of shown that changed, top to
    // bottom, are then in Changed().
    SurfaceResult Copy(Surface& shown, const SurfaceRect& to, const Surface& frame,
                       const SurfaceRect& from);
    const std::vector<SurfaceRect>& Changed() const { return changed; }

private:
    // Notes the changed pixels [left, right) of row y, joining them to the band of the row
    // above when that changed too.
    void Note(int32_t y, int32_t left, int32_t right, bool joined);

    std::vector<SurfaceRect> changed;
};

} // namespace Vorn::Platform
