/*
 * Places the equally sized frames of each type on shelves and turns their positions into texture
 * coordinates. Add tries the current atlas and then an empty one, working on a copy of the cursor
 * that it stores on success. Finish fixes the atlas heights, on which the coordinates depend, so
 * it belongs after the last Add. The packer keeps pointers to the added TypeFrames, which must
 * stay in place until then.
 */
#include "platform/particles/AtlasPacker.h"

#include <algorithm>

namespace Vorn::Platform
{

AtlasPacker::AtlasPacker(int atlasWidth, int atlasHeight, int frameGap, int atlasLimit)
    : width(std::max(1, atlasWidth)), height(std::max(1, atlasHeight)), gap(std::max(0, frameGap)),
      maxAtlases(std::max(1, atlasLimit))
{
}

bool AtlasPacker::TryPlace(const TypeFrames& frames, Cursor& at, std::vector<Cursor>& corners) const
{
    corners.clear();
    for (size_t i = 0; i < frames.files.size(); ++i)
    {
        // Starts a shelf below the tallest frame of this one. In a 64 wide atlas with gap 2,
        // frames of 30 x 30 land at x 0 and 32; the third would start at 64 and goes to (0, 32).
        if (at.x > 0 && at.x + frames.width > width)
            at = Cursor{0, at.y + at.shelfHeight + gap, 0};
        if (at.x + frames.width > width || at.y + frames.height > height)
            return false;
        corners.push_back(at);
        at.x += frames.width + gap;
        at.shelfHeight = std::max(at.shelfHeight, frames.height);
    }
    return true;
}

bool AtlasPacker::Add(TypeFrames& frames)
{
    std::vector<Cursor> corners;
    Cursor next = cursor;
    if (atlasHeights.empty() || !TryPlace(frames, next, corners))
    {
        next = Cursor{};
        while (!TryPlace(frames, next, corners))
        {
            if (frames.width == 1 && frames.height == 1)
                return false;
            frames.width = std::max(1, frames.width / 2);
            frames.height = std::max(1, frames.height / 2);
            next = Cursor{};
        }
        // A type without files leaves the cursor at the origin, so that atlas is still empty and
        // is used before another is opened.
        const bool currentEmpty = !atlasHeights.empty() && cursor.x == 0 && cursor.y == 0;
        if (!currentEmpty)
        {
            if (AtlasCount() == maxAtlases)
                return false;
            atlasHeights.push_back(0);
        }
    }
    cursor = next;
    frames.atlas = static_cast<int>(atlasHeights.size()) - 1;
    int& used = atlasHeights.back();
    for (const Cursor& corner : corners)
        used = std::max(used, corner.y + frames.height);
    placed.push_back({&frames, corners});
    return true;
}

void AtlasPacker::Finish()
{
    std::vector<int> sizes;
    for (int used : atlasHeights)
    {
        int size = 1;
        // A used height of 300 gives 512, or 400 when the atlas may be no higher than 400.
        while (size < used && size < height)
            size *= 2;
        sizes.push_back(std::min(size, height));
    }
    for (const Placed& type : placed)
    {
        TypeFrames& frames = *type.frames;
        const int atlasHeight = sizes[static_cast<size_t>(frames.atlas)];
        frames.records.assign(frames.files.size(), ParticleTexture{});
        for (size_t i = 0; i < frames.files.size(); ++i)
        {
            ParticleTexture& record = frames.records[i];
            const Cursor& corner = type.corners[i];
            // Points into the string in files, so that list must not change while the records are
            // in use.
            record.fileName = frames.files[i].c_str();
            record.left = static_cast<float>(corner.x) / static_cast<float>(width);
            record.top = static_cast<float>(corner.y) / static_cast<float>(atlasHeight);
            record.right = static_cast<float>(corner.x + frames.width) / static_cast<float>(width);
            record.bottom =
                static_cast<float>(corner.y + frames.height) / static_cast<float>(atlasHeight);
            record.frameWidth = frames.width;
            record.frameHeight = frames.height;
            record.atlasWidth = width;
            record.atlasHeight = atlasHeight;
        }
    }
}

} // namespace Vorn::Platform
