#pragma once

#include "platform/particles/EmitterDefinition.h"

#include <vector>

namespace Vorn::Platform
{

// Packs the frames of particle types into atlases on shelves, left to right and top to
// bottom, all frames of one type in one atlas. A type that does not fit an empty atlas has
// its frame size halved until it does. Atlases are as wide as asked and as high as the
// smallest power of two that holds their shelves (at most the height asked).
class AtlasPacker
{
public:
    AtlasPacker(int width, int height, int gap, int maxAtlases = EmitterLimits::kMaxAtlases);

    // False, with the type left out, when its frames do not fit an empty atlas even at one
    // pixel or it would need an atlas beyond the most allowed.
    bool Add(TypeFrames& frames);
    // Gives every added type its atlas index and frame records.
    void Finish();
    int AtlasCount() const { return static_cast<int>(atlasHeights.size()); }

private:
    struct Cursor
    {
        int x = 0, y = 0, shelfHeight = 0;
    };
    struct Placed
    {
        TypeFrames* frames;
        std::vector<Cursor> corners;
    };

    // Where the frames would go from cursor on; false when they overflow the atlas.
    bool TryPlace(const TypeFrames& frames, Cursor& cursor, std::vector<Cursor>& corners) const;

    int width, height, gap, maxAtlases;
    Cursor cursor;
    std::vector<int> atlasHeights; // used height of each atlas
    std::vector<Placed> placed;
};

} // namespace Vorn::Platform
