// Decodes the input as an MP3 file through the system's mpg123 library; without the library
// installed every input passes untouched.

#include "fuzz/FuzzInputFile.h"
#include "platform/audio/FileByteSource.h"
#include "platform/audio/Mp3Library.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto library = Vorn::Platform::Mp3Library::Acquire();
    if (!library)
        return 0;
    constexpr std::size_t kMaxBytes = 1u << 20;
    const FuzzInputFile input(".mp3", data, size);
    const auto source = Vorn::Platform::FileByteSource::Open(input.Path());
    if (!source)
        return 0;
    Vorn::Platform::PcmFormat format;
    std::vector<std::uint8_t> pcm;
    if (library->Decode(*source, format, pcm, kMaxBytes) &&
        (pcm.size() > kMaxBytes || format.channels < 1 || format.channels > 2))
        std::abort();
    return 0;
}
