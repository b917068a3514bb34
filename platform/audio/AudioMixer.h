#pragma once

#include "platform/audio/MixerSource.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Vorn::Platform
{

// Adds the active sources into 44100 Hz stereo 16-bit output. The output callback
// runs on the audio thread; sources change their state under Lock().
class AudioMixer
{
public:
    static constexpr uint32_t kOutputRate = 44100;
    static constexpr uint32_t kOutputChannels = 2;
    static constexpr uint32_t kMaxOutputLevel = 65535;

    // Fills frames stereo frames of out with the mix of every active source.
    void Mix(int16_t* out, size_t frames);

    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }

    // Both expect the lock to be held.
    void Activate(MixerSource* source);
    void Deactivate(MixerSource* source);
    bool IsActive(const MixerSource* source) const;

    // Final output level, 0 (silent) to kMaxOutputLevel (unchanged).
    void SetOutputLevel(uint32_t level);
    uint32_t OutputLevel() const;

private:
    std::recursive_mutex mutex_;
    std::vector<MixerSource*> active_;
    std::vector<int32_t> accumulator_;
    uint32_t outputLevel_ = kMaxOutputLevel;
};

} // namespace Vorn::Platform
