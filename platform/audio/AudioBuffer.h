#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MixerSource.h"
#include "platform/audio/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn::Platform
{

// A static sound buffer in its source format. Duplicates share the sample data
// (reference-counted) and have their own volume, pan, frequency and play state.
// Volume is in hundredths of a decibel (-10000 silence .. 0 unchanged), pan in the
// same unit (-10000 right silent .. 10000 left silent). Setters refuse values out
// of range and keep the old one, as a sound card driver would.
class AudioBuffer final : public MixerSource
{
public:
    static constexpr int32_t kSilence = -10000;
    static constexpr int32_t kPanLeft = -10000;
    static constexpr int32_t kPanRight = 10000;
    static constexpr uint32_t kMinFrequency = 100;
    static constexpr uint32_t kMaxFrequency = 100000;

    // Zero-filled sample data of the given size; a supported format and a whole
    // number of frames are required (see AudioDevice::CreateBuffer).
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format, size_t bytes);
    ~AudioBuffer() override;

    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // A new buffer on the same sample data, stopped, at default volume, pan and
    // frequency; null when it cannot be made.
    std::unique_ptr<AudioBuffer> Duplicate() const;

    const PcmFormat& Format() const { return format_; }
    size_t Size() const { return data_->size(); }
    // The sample data, for filling before the buffer is played or duplicated.
    uint8_t* Data() { return data_->data(); }
    const uint8_t* Data() const { return data_->data(); }
    // How many buffers share the sample data.
    long DataUseCount() const { return data_.use_count(); }

    bool SetVolume(int32_t hundredthsOfDb);
    int32_t Volume() const;
    bool SetPan(int32_t pan);
    int32_t Pan() const;
    bool SetFrequency(uint32_t hertz);
    uint32_t Frequency() const;

    // Plays from the current position; looping restarts at the start forever.
    bool Play(bool looping);
    // Stops; the position stays where it was.
    void Stop();
    bool SetPosition(size_t byteOffset);
    size_t Position() const;
    bool IsPlaying() const;
    bool IsLooping() const;

    bool MixInto(int32_t* acc, size_t frames) override;

    // Linear gain of an attenuation in hundredths of a decibel; 0 for silence.
    static double GainOf(int32_t hundredthsOfDb);

private:
    AudioBuffer(std::shared_ptr<AudioMixer> mixer, const PcmFormat& format,
                std::shared_ptr<std::vector<uint8_t>> data);
    void UpdateGains();
    template <typename Sample, int Channels> bool MixFrames(int32_t* acc, size_t frames);

    std::shared_ptr<AudioMixer> mixer_;
    PcmFormat format_;
    std::shared_ptr<std::vector<uint8_t>> data_;
    size_t frameCount_ = 0;

    int32_t volume_ = 0;
    int32_t pan_ = 0;
    uint32_t frequency_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    // Play position in frames, 32.32 fixed point.
    uint64_t position_ = 0;
    uint64_t step_ = 0;
    // Q16 gains of the left and right output.
    int32_t gainLeft_ = 65536;
    int32_t gainRight_ = 65536;
};

} // namespace Vorn::Platform
