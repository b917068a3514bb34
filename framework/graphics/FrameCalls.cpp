/*
 * Folds each drawing call's bytes into a running digest, eight at a time and in order, and
 * compares digests when a frame ends.
 */
#include "framework/graphics/FrameCalls.h"

#include <cstring>

namespace Vorn
{

namespace
{

uint64_t Mix(uint64_t digest, uint64_t word)
{
    digest = (digest ^ word) * 0xFF51AFD7ED558CCDull;
    return digest ^ (digest >> 32);
}

} // namespace

void FrameCalls::Add(const void* data, size_t bytes)
{
    if (paused)
        return;
    const auto* at = static_cast<const uint8_t*>(data);
    uint64_t word = 0;
    for (; bytes >= sizeof word; bytes -= sizeof word, at += sizeof word)
    {
        std::memcpy(&word, at, sizeof word);
        digest = Mix(digest, word);
    }
    word = 0;
    std::memcpy(&word, at, bytes);
    // The remaining 0 to 7 bytes are mixed with their count, so trailing zero bytes still change
    // the digest.
    digest = Mix(digest, word ^ (uint64_t(bytes) << 56));
}

bool FrameCalls::EndFrame()
{
    const bool repeats = haveLast && !texturesChanged && digest == last;
    last = digest;
    haveLast = true;
    digest = kSeed;
    texturesChanged = false;
    return repeats;
}

} // namespace Vorn
