/*
 * Picks the decoder for a music file from its first four bytes and hands it the opened source.
 */
#include "platform/audio/StreamDecoder.h"

#include "platform/audio/FileByteSource.h"
#include "platform/audio/OggStreamDecoder.h"
#include "platform/audio/WavStreamDecoder.h"

#include <cstdio>
#include <cstring>

namespace Vorn::Platform
{

std::unique_ptr<StreamDecoder> StreamDecoder::OpenFile(const std::string& path)
{
    auto source = FileByteSource::Open(path);
    if (!source)
        return nullptr;
    char magic[4] = {};
    const bool haveMagic = source->Read(magic, sizeof magic) == sizeof magic;
    // The chosen decoder checks the signature again from the start, so the source is rewound
    // first; a file under four bytes is refused.
    if (!haveMagic || source->Seek(0, SEEK_SET) != 0)
        return nullptr;
    if (std::memcmp(magic, "OggS", 4) == 0)
        return OggStreamDecoder::Open(std::move(source));
    if (std::memcmp(magic, "RIFF", 4) == 0)
        return WavStreamDecoder::Open(std::move(source));
    return nullptr;
}

} // namespace Vorn::Platform
