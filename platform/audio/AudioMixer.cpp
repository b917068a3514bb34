/*
 * Sums the active sources into a 32-bit accumulator, then scales and clamps the total to 16 bits.
 * Clamping comes last, so loud sources can still cancel each other out.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace Vorn::Platform
{

void AudioMixer::Mix(int16_t* out, size_t frames)
{
    auto lock = Lock();
    accumulator_.assign(frames * kOutputChannels, 0);
    // A source that reports it has finished leaves the list.
    for (size_t i = 0; i < active_.size();)
    {
        // Erasing moves the following source into slot i, so the index advances only when the
        // source stays.
        if (active_[i]->MixInto(accumulator_.data(), frames))
            ++i;
        else
            active_.erase(active_.begin() + i);
    }
    const int64_t level = outputLevel_;
    for (size_t i = 0; i < accumulator_.size(); ++i)
    {
        // 64 bits are needed because a sum times a level of up to 65535 can exceed int32_t.
        int64_t value = accumulator_[i];
        if (level != kMaxOutputLevel)
            value = value * level / kMaxOutputLevel;
        out[i] = int16_t(std::clamp<int64_t>(value, -32768, 32767));
    }
}

void AudioMixer::Activate(MixerSource* source)
{
    // A second entry would mix the same source twice per call.
    if (!IsActive(source))
        active_.push_back(source);
}

void AudioMixer::Deactivate(MixerSource* source)
{
    std::erase(active_, source);
}

bool AudioMixer::IsActive(const MixerSource* source) const
{
    return std::find(active_.begin(), active_.end(), source) != active_.end();
}

void AudioMixer::SetOutputLevel(uint32_t level)
{
    auto lock = Lock();
    outputLevel_ = std::min(level, kMaxOutputLevel);
}

uint32_t AudioMixer::OutputLevel() const
{
    return outputLevel_;
}

} // namespace Vorn::Platform
