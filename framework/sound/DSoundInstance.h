#pragma once

#include "framework/sound/SoundInstance.h"
#include "platform/audio/AudioBuffer.h"

#include <cstdint>
#include <memory>

namespace Vorn
{

class DSoundManager;

// A sound instance playing its own duplicate of a loaded sound's buffer. Without a
// buffer (no sound device) every operation does nothing.
class DSoundInstance final : public SoundInstance
{
public:
    // buffer is the instance's own duplicate, or null.
    DSoundInstance(DSoundManager* manager, std::unique_ptr<Platform::AudioBuffer> buffer);
    ~DSoundInstance() override;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double semitones) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    // Re-applies volume × base volume × the manager's master volume.
    void RehupVolume();
    void RehupPan();

    bool AutoRelease() const { return autoRelease_; }
    void SetAutoRelease(bool autoRelease) { autoRelease_ = autoRelease; }
    Platform::AudioBuffer* Buffer() const { return buffer_.get(); }

private:
    DSoundManager* manager_;
    std::unique_ptr<Platform::AudioBuffer> buffer_;
    bool autoRelease_ = false;
    bool hasPlayed_ = false;
    bool released_ = false;
    int basePan_ = 0;
    double baseVolume_ = 1.0;
    int pan_ = 0;
    double volume_ = 1.0;
    uint32_t defaultFrequency_ = 44100;
};

} // namespace Vorn
