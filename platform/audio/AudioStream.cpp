/*
 * Plays music while decoding it, converting to the output rate by linear interpolation. MixInto
 * blends current_ and next_, NextFrame supplies them from block_, and Refill loads that block from
 * the decoder. The public calls that change state take the mixer's lock; MixInto and the private
 * helpers rely on it being held already.
 */
#include "platform/audio/AudioStream.h"

#include <algorithm>

namespace Vorn::Platform
{

namespace
{

constexpr size_t kBlockFrames = 2048;

} // namespace

// The initialisers read decoder_ rather than the parameter, which has been moved from by then;
// this relies on decoder_ being declared before channels_, step_ and block_.
AudioStream::AudioStream(std::shared_ptr<AudioMixer> mixer, std::unique_ptr<StreamDecoder> decoder)
    : mixer_(std::move(mixer)), decoder_(std::move(decoder)),
      channels_(decoder_->Format().channels),
      step_(double(decoder_->Format().samplesPerSecond) / AudioMixer::kOutputRate),
      block_(kBlockFrames * channels_)
{
}

AudioStream::~AudioStream()
{
    auto lock = mixer_->Lock();
    mixer_->Deactivate(this);
}

void AudioStream::Play()
{
    auto lock = mixer_->Lock();
    playing_ = true;
    mixer_->Activate(this);
}

void AudioStream::Stop()
{
    auto lock = mixer_->Lock();
    playing_ = false;
    mixer_->Deactivate(this);
}

bool AudioStream::IsPlaying() const
{
    auto lock = mixer_->Lock();
    return playing_;
}

void AudioStream::SetRepeat(bool repeat)
{
    auto lock = mixer_->Lock();
    repeat_ = repeat;
}

bool AudioStream::Repeat() const
{
    return repeat_;
}

void AudioStream::SetVolume(float volume)
{
    auto lock = mixer_->Lock();
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioStream::Volume() const
{
    return volume_;
}

void AudioStream::SetPosition(int64_t frame)
{
    if (frame < 0)
        return;
    auto lock = mixer_->Lock();
    Restart(frame);
}

int64_t AudioStream::Position() const
{
    auto lock = mixer_->Lock();
    return currentFrame_;
}

void AudioStream::Restart(int64_t frame)
{
    // A failed seek leaves the buffered block and the position as they were.
    if (!decoder_->SeekFrame(uint64_t(frame)))
        return;
    // Equal counters mark the block as used up, so the next NextFrame reads from the new place,
    // and clearing primed_ makes MixInto load a fresh pair.
    blockFrames_ = blockIndex_ = 0;
    decodeFrame_ = currentFrame_ = frame;
    primed_ = false;
    fraction_ = 0.0;
}

void AudioStream::Finish()
{
    playing_ = false;
    Restart(0);
}

bool AudioStream::Refill()
{
    blockFrames_ = decoder_->ReadFrames(block_.data(), kBlockFrames);
    blockIndex_ = 0;
    return blockFrames_ > 0;
}

bool AudioStream::NextFrame(int32_t* frame, int64_t& index)
{
    if (blockIndex_ == blockFrames_ && !Refill())
    {
        if (!repeat_ || !decoder_->SeekFrame(0))
            return false;
        decodeFrame_ = 0;
        // A second empty read right after the rewind ends the stream, so a file without frames
        // cannot repeat endlessly.
        if (!Refill())
            return false;
    }
    const int16_t* sample = &block_[blockIndex_ * channels_];
    frame[0] = sample[0];
    frame[1] = channels_ == 2 ? sample[1] : sample[0];
    ++blockIndex_;
    // After a wrap the index starts again at 0, so Position() follows the file and not the total
    // time played.
    index = decodeFrame_++;
    return true;
}

bool AudioStream::MixInto(int32_t* acc, size_t frames)
{
    if (!playing_)
        return false;
    if (!primed_)
    {
        if (!NextFrame(current_, currentFrame_))
        {
            Finish();
            return false;
        }
        haveNext_ = NextFrame(next_, nextFrame_);
        // Without a following frame the last one is blended with itself and holds its value until
        // its time is over.
        if (!haveNext_)
            std::copy(current_, current_ + 2, next_);
        primed_ = true;
    }
    const float gain = volume_;
    for (size_t i = 0; i < frames; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            const double value = current_[c] + (next_[c] - current_[c]) * fraction_;
            acc[2 * i + c] += int32_t(value * gain);
        }
        fraction_ += step_;
        // A source faster than the output can use up several frames per step: at 88200 Hz the step
        // is 2.0 and the loop runs twice.
        while (fraction_ >= 1.0)
        {
            fraction_ -= 1.0;
            // current_ was the last frame and has now been played in full, so the stream stops and
            // rewinds. Output frames not yet reached get nothing from it.
            if (!haveNext_)
            {
                Finish();
                return false;
            }
            std::copy(next_, next_ + 2, current_);
            currentFrame_ = nextFrame_;
            haveNext_ = NextFrame(next_, nextFrame_);
            if (!haveNext_)
                std::copy(current_, current_ + 2, next_);
        }
    }
    return true;
}

} // namespace Vorn::Platform
