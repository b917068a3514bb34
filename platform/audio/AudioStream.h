#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MixerSource.h"
#include "platform/audio/StreamDecoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vorn::Platform
{

// A music file played as it is decoded, resampled to the mixer's rate. Position
// is in frames of the file. Stopping keeps the position; a stream that plays
// to its end without repeat stops and goes back to the start.
class AudioStream final : public MixerSource
{
public:
    AudioStream(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<StreamDecoder> decoder);
    ~AudioStream() override;

    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    void Play();
    void Stop();
    bool IsPlaying() const;
    void SetRepeat(bool repeat);
    bool Repeat() const;
    // Linear volume, 0 silence to 1 full; kept within those bounds.
    void SetVolume(float volume);
    float Volume() const;
    // A negative position is ignored and the stream keeps its place.
    void SetPosition(int64_t frame);
    int64_t Position() const;

    bool MixInto(int32_t* acc, size_t frames) override;

private:
    // The next frame of the file and its index; with repeat on, the file's end
    // is followed by its start. False at the end of the stream.
    bool NextFrame(int32_t* frame, int64_t& index);
    bool Refill();
    void Restart(int64_t frame);
    void Finish();

    std::shared_ptr<AudioMixer> mixer_;
    std::unique_ptr<StreamDecoder> decoder_;
    uint32_t channels_;
    double step_;

    bool playing_ = false;
    bool repeat_ = false;
    float volume_ = 1.0f;

    std::vector<int16_t> block_;
    size_t blockFrames_ = 0;
    size_t blockIndex_ = 0;
    // File index of the next frame the decoder gives.
    int64_t decodeFrame_ = 0;
    // Interpolation runs between current_ (file frame currentFrame_) and next_.
    bool primed_ = false;
    bool haveNext_ = false;
    int64_t currentFrame_ = 0;
    int64_t nextFrame_ = 0;
    int32_t current_[2] = {};
    int32_t next_[2] = {};
    double fraction_ = 0.0;
};

} // namespace Vorn::Platform
