/*
 * Measures what is left of a picture file by seeking to its end and back; failure gives 0.
 */
#include "framework/resources/ImageFile.h"

namespace ImageLib
{

std::size_t ImageFile::Remaining()
{
    long position = PakTell(mHandle);
    if (position < 0 || PakSeek(mHandle, 0, SEEK_END) != 0)
        return 0;
    long end = PakTell(mHandle);
    PakSeek(mHandle, position, SEEK_SET);
    return end > position ? static_cast<std::size_t>(end - position) : 0;
}

} // namespace ImageLib
