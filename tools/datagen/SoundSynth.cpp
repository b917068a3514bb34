/*
 * Makes short test sounds from a wave name, pitch and length, and stores samples as WAV or AU
 * files. Tone gives 16-bit mono samples at kRate, and both writers state that same rate in their
 * headers, so samples made at another rate would play at the wrong speed. WAV keeps the samples as
 * they are, low byte first; AU squeezes each into one mu-law byte and has a high-byte-first
 * header.
 */
#include "tools/datagen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace DataGen
{

namespace
{

void Put16(std::string& out, uint32_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Put32Big(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Packs a sample into sign, 3-bit exponent and 4-bit mantissa, all inverted. For 1000, the bias
// gives 1132, whose top bit is bit 10, so the exponent is 3 and the mantissa 1: 0x31, stored as
// 0xCE. Silence gives 0xFF.
uint8_t MuLaw(int16_t sample)
{
    constexpr int kBias = 0x84;
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    // The cap keeps the biased value within 15 bits: 32635 + 132 = 32767.
    value = std::min(std::abs(value), 32635) + kBias;
    int exponent = 7;
    for (int mask = 0x4000; !(value & mask) && exponent > 0; mask >>= 1)
        --exponent;
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | exponent << 4 | mantissa));
}

} // namespace

std::vector<int16_t> SoundSynth::Tone(const std::string& wave, double frequency, double seconds,
                                      bool loop, uint32_t seed)
{
    // 440.3 Hz over 0.5 seconds is 220.15 cycles, rounded to 220, which gives 440 Hz. The minimum
    // of one cycle keeps a very low pitch from becoming 0.
    if (loop) // whole cycles, so the ends meet
        frequency = std::max(1.0, std::round(frequency * seconds)) / seconds;
    const size_t count = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(count);
    // The generator below would stay at zero forever if started there, so the lowest bit is set;
    // seeds 4 and 5 therefore give the same noise.
    uint32_t noise = seed | 1;
    double phase = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double f = wave == "chirp" ? frequency * (1 + t / seconds) : frequency;
        // The phase is summed step by step so that a chirp, which rises to twice its frequency,
        // stays smooth.
        phase += 2 * M_PI * f / kRate;
        double v = std::sin(phase);
        if (wave == "square")
            v = v >= 0 ? 0.6 : -0.6;
        else if (wave == "noise")
        {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            v = (noise / 4294967295.0) * 2 - 1;
        }
        // A single sound rises over 10 ms to avoid a click and fades to about 2% by its end; a
        // loop keeps its level so the seam is not heard.
        const double envelope = loop ? 1.0 : std::min(t / 0.01, 1.0) * std::exp(-4 * t / seconds);
        samples[i] = static_cast<int16_t>(std::lround(v * envelope * 12000));
    }
    return samples;
}

bool SoundSynth::WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The size leaves out the first 8 of the 44 header bytes: 1000 samples give 2000 data bytes,
    // 2036 here and a file of 2044.
    Put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataSize);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return WriteBytes(path, out);
}

bool SoundSynth::WriteAu(const std::string& path, const std::vector<int16_t>& samples)
{
    std::string out = ".snd";
    // The header length, which is also where the samples start. The next field is the data size,
    // equal to the sample count at one byte each.
    Put32Big(out, 24);
    Put32Big(out, static_cast<uint32_t>(samples.size()));
    Put32Big(out, 1); // mu-law
    Put32Big(out, kRate);
    Put32Big(out, 1);
    for (int16_t s : samples)
        out += static_cast<char>(MuLaw(s));
    return WriteBytes(path, out);
}

} // namespace DataGen
