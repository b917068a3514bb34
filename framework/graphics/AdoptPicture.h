#pragma once

namespace ImageLib
{
class Image;
}

namespace Vorn
{

class MemoryImage;

// The image takes the decoded picture's pixels over, without a copy (both keep their pixels
// in ImageLib's pixel words); the picture is left without pixels. A palette or derived
// tables of the image's former pixels are dropped, and the alpha flags are recomputed when
// asked.
void AdoptPicture(MemoryImage& image, ImageLib::Image& picture, bool recomputeAlpha);

} // namespace Vorn
