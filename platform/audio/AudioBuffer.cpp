/*
 * Plays PCM samples held in memory, resampling them to the output rate and adding them into the
 * mixer's 32-bit stereo accumulator. The setters, Play and Stop change state under the mixer's
 * lock, which Mix also holds while it calls MixInto, so gains and position do not change in the
 * middle of a mix. MixInto picks the MixFrames instance for the sample format, and that loop moves
 * position_ on by step_ for each output frame until the data ends or wraps.
 */
#include "platform/audio/AudioBuffer.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Vorn::Platform
{

namespace
{

// The high 32 bits of a position are the frame index, the low 32 bits the fraction between two
// frames.
constexpr int kFractionBits = 32;

// The unnamed parameter only selects the overload. Unsigned 8-bit samples are centred on 128 and
// widened to 16-bit scale: 0 gives -32768, 128 gives 0, 255 gives 32512.
int32_t ReadSample(const uint8_t* p, uint8_t)
{
    return (int32_t(*p) - 128) << 8;
}

int32_t ReadSample(const uint8_t* p, int16_t)
{
    int16_t value;
    // Copying avoids reading an int16_t through a byte pointer that may not be aligned for it.
    std::memcpy(&value, p, sizeof value);
    return value;
}

int32_t ToQ16(double gain)
{
    return int32_t(std::lround(gain * 65536.0));
}

} // namespace

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format, size_t bytes)
    : AudioBuffer(std::move(mixer), format, std::make_shared<std::vector<uint8_t>>(bytes, 0))
{
}

AudioBuffer::AudioBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                         std::shared_ptr<std::vector<uint8_t>> data)
    : mixer_(std::move(mixer)), format_(format), data_(std::move(data)),
      frameCount_(data_->size() / format_.BlockAlign()), frequency_(format_.samplesPerSecond)
{
    // Widening before the shift keeps the high bits. At 22050 Hz the step is 2^31, half a source
    // frame per output frame.
    step_ = (uint64_t(frequency_) << kFractionBits) / AudioMixer::kOutputRate;
}

AudioBuffer::~AudioBuffer()
{
    // The mixer keeps raw pointers, so the buffer must leave its list before it dies; taking the
    // lock also waits for a running mix.
    auto lock = mixer_->Lock();
    mixer_->Deactivate(this);
}

std::unique_ptr<AudioBuffer> AudioBuffer::Duplicate() const
{
    return std::unique_ptr<AudioBuffer>(new (std::nothrow) AudioBuffer(mixer_, format_, data_));
}

double AudioBuffer::GainOf(int32_t hundredthsOfDb)
{
    if (hundredthsOfDb <= kSilence)
        return 0.0;
    // 2000 is 100 hundredths times the 20 of the amplitude decibel formula: -2000 gives 0.1, -600
    // about 0.501.
    return std::pow(10.0, hundredthsOfDb / 2000.0);
}

// Expects the lock to be held. With volume_ 0 and pan_ 2000 the left gain is 0.1 (6554 in Q16) and
// the right stays 65536.
void AudioBuffer::UpdateGains()
{
    const double gain = GainOf(volume_);
    // A positive pan attenuates the left side, a negative one the right side.
    const double left = pan_ > 0 ? GainOf(-pan_) : 1.0;
    const double right = pan_ < 0 ? GainOf(pan_) : 1.0;
    gainLeft_ = ToQ16(gain * left);
    gainRight_ = ToQ16(gain * right);
}

bool AudioBuffer::SetVolume(int32_t hundredthsOfDb)
{
    if (hundredthsOfDb < kSilence || hundredthsOfDb > 0)
        return false;
    auto lock = mixer_->Lock();
    volume_ = hundredthsOfDb;
    UpdateGains();
    return true;
}

int32_t AudioBuffer::Volume() const
{
    return volume_;
}

bool AudioBuffer::SetPan(int32_t pan)
{
    if (pan < kPanLeft || pan > kPanRight)
        return false;
    auto lock = mixer_->Lock();
    pan_ = pan;
    UpdateGains();
    return true;
}

int32_t AudioBuffer::Pan() const
{
    return pan_;
}

bool AudioBuffer::SetFrequency(uint32_t hertz)
{
    if (hertz < kMinFrequency || hertz > kMaxFrequency)
        return false;
    auto lock = mixer_->Lock();
    frequency_ = hertz;
    step_ = (uint64_t(hertz) << kFractionBits) / AudioMixer::kOutputRate;
    return true;
}

uint32_t AudioBuffer::Frequency() const
{
    return frequency_;
}

bool AudioBuffer::Play(bool looping)
{
    // Looping over zero frames would make MixFrames take a remainder by zero.
    if (frameCount_ == 0)
        return false;
    auto lock = mixer_->Lock();
    looping_ = looping;
    playing_ = true;
    mixer_->Activate(this);
    return true;
}

void AudioBuffer::Stop()
{
    auto lock = mixer_->Lock();
    playing_ = false;
    mixer_->Deactivate(this);
}

bool AudioBuffer::SetPosition(size_t byteOffset)
{
    // Rounds down to a frame start: with 4-byte frames, offset 10 selects frame 2. The exact end
    // is accepted, and the next mix then wraps or finishes at once.
    const size_t frame = byteOffset / format_.BlockAlign();
    if (frame > frameCount_)
        return false;
    auto lock = mixer_->Lock();
    position_ = uint64_t(frame) << kFractionBits;
    return true;
}

size_t AudioBuffer::Position() const
{
    auto lock = mixer_->Lock();
    return size_t(position_ >> kFractionBits) * format_.BlockAlign();
}

bool AudioBuffer::IsPlaying() const
{
    auto lock = mixer_->Lock();
    return playing_;
}

bool AudioBuffer::IsLooping() const
{
    return looping_;
}

bool AudioBuffer::MixInto(int32_t* acc, size_t frames)
{
    if (!playing_)
        return false;
    const bool wide = format_.bitsPerSample == 16;
    if (format_.channels == 2)
        return wide ? MixFrames<int16_t, 2>(acc, frames) : MixFrames<uint8_t, 2>(acc, frames);
    return wide ? MixFrames<int16_t, 1>(acc, frames) : MixFrames<uint8_t, 1>(acc, frames);
}

// Linear interpolation between neighbouring frames; at the source's own rate of
// 44100 Hz the fraction stays 0 and the samples pass unchanged.
template <typename Sample, int Channels> bool AudioBuffer::MixFrames(int32_t* acc, size_t frames)
{
    constexpr size_t kSampleBytes = sizeof(Sample);
    constexpr size_t kFrameBytes = kSampleBytes * Channels;
    const uint8_t* data = data_->data();
    const uint64_t end = uint64_t(frameCount_) << kFractionBits;
    const int32_t gainLeft = gainLeft_;
    const int32_t gainRight = gainRight_;
    for (size_t i = 0; i < frames; ++i)
    {
        if (position_ >= end)
        {
            if (!looping_)
            {
                // Rewinding here lets the next Play start from the beginning, while the false
                // result makes the mixer drop this source.
                playing_ = false;
                position_ = 0;
                return false;
            }
            // The remainder keeps the overshoot, so loops stay in time: in 100 frames, position
            // 100.5 becomes 0.5. It also copes with a step longer than the whole buffer.
            position_ %= end;
        }
        const size_t index = size_t(position_ >> kFractionBits);
        // Only the top 15 fraction bits are used, so the largest product below, 65535 * 32767,
        // still fits int32_t. Half a frame gives 16384.
        const int32_t fraction = int32_t((position_ >> 17) & 0x7FFF);
        size_t next = index + 1;
        // The last frame blends into the first when looping and otherwise into itself, so nothing
        // past the data is read.
        if (next == frameCount_)
            next = looping_ ? 0 : index;
        const uint8_t* a = data + index * kFrameBytes;
        const uint8_t* b = data + next * kFrameBytes;
        int32_t left = ReadSample(a, Sample());
        left += ((ReadSample(b, Sample()) - left) * fraction) >> 15;
        int32_t right = left;
        if constexpr (Channels == 2)
        {
            right = ReadSample(a + kSampleBytes, Sample());
            right += ((ReadSample(b + kSampleBytes, Sample()) - right) * fraction) >> 15;
        }
        // Gains never exceed 65536 because positive volumes are refused, so even -32768 * 65536
        // just fits int32_t.
        acc[2 * i] += (left * gainLeft) >> 16;
        acc[2 * i + 1] += (right * gainRight) >> 16;
        position_ += step_;
    }
    return true;
}

} // namespace Vorn::Platform
