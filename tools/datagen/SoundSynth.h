#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace DataGen
{

// Synthesized sounds: 16-bit mono samples at one rate, written as WAV or Sun AU (mu-law).
// Ogg Vorbis files are encoded from WAV files by datagen-ogg (OggEncoder), a process of its
// own: the Vorbis encoder's library and the game's decoder (Tremor) export the same names.
class SoundSynth
{
public:
    static constexpr int kRate = 22050;

    // A tone: "sine", "square" or "chirp" (a rising sweep) or "noise", frequency in Hz
    // (from the name when 0), length in seconds. One-shots have a short attack and an
    // exponential decay; a loop has a whole number of cycles and no envelope.
    static std::vector<int16_t> Tone(const std::string& wave, double frequency, double seconds,
                                     bool loop, uint32_t seed);

    static bool WriteWav(const std::string& path, const std::vector<int16_t>& samples);
    static bool WriteAu(const std::string& path, const std::vector<int16_t>& samples);
};

} // namespace DataGen
