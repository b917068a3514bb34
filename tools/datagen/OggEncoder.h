#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// Encodes 16-bit mono samples as Ogg Vorbis with a fixed stream serial, so the same samples
// give the same file. Linked only into datagen-ogg (see SoundSynth.h).
class OggEncoder
{
public:
    static bool Write(const std::string& path, const std::vector<int16_t>& samples, int rate);
    // The samples of a WAV file written by SoundSynth (empty when it is not one).
    static std::vector<int16_t> ReadWav(const std::string& path, int& rate);
};

} // namespace DataGen
