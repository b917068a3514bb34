/*
 * Holds the volume, pan and pitch of one playing sound and passes them to its buffer. The caller's
 * own volume and pan are kept apart from the base values, and the setters recombine both at once.
 * Release only marks the instance; the manager destroys it when it next asks IsReleased.
 */
#include "framework/sound/DSoundInstance.h"

#include "framework/sound/DSoundManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Vorn
{

namespace
{

// The twelfth root of two, so 12 semitones double the frequency.
constexpr double kSemitone = 1.0594630943592953;

} // namespace

DSoundInstance::DSoundInstance(DSoundManager* manager,
                               std::unique_ptr<Platform::AudioBuffer> buffer)
    : manager_(manager), buffer_(std::move(buffer))
{
    if (buffer_)
        defaultFrequency_ = buffer_->Frequency();
    RehupVolume();
}

DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::Release()
{
    Stop();
    released_ = true;
}

void DSoundInstance::SetBaseVolume(double volume)
{
    baseVolume_ = volume;
    RehupVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    basePan_ = pan;
    RehupPan();
}

void DSoundInstance::SetVolume(double volume)
{
    volume_ = volume;
    RehupVolume();
}

void DSoundInstance::SetPan(int pan)
{
    pan_ = pan;
    RehupPan();
}

double DSoundInstance::GetVolume()
{
    // The caller's own factor, without the base and master volumes.
    return volume_;
}

void DSoundInstance::RehupVolume()
{
    if (!buffer_)
        return;
    const double volume = volume_ * baseVolume_ * manager_->MasterVolume();
    buffer_->SetVolume(DSoundManager::VolumeToAttenuation(volume));
}

void DSoundInstance::RehupPan()
{
    if (buffer_)
    {
        // Out of range the buffer refuses the pan and keeps its old one.
        const int64_t pan = std::clamp<int64_t>(int64_t(pan_) + basePan_, INT32_MIN, INT32_MAX);
        buffer_->SetPan(int32_t(pan));
    }
}

void DSoundInstance::AdjustPitch(double semitones)
{
    if (!buffer_)
        return;
    // Reckoned from the buffer's original frequency, so repeated calls do not add up: 12 always
    // means twice the original, and 0 restores it.
    double frequency = std::pow(kSemitone, semitones) * defaultFrequency_;
    // The clamp would let NaN through, and converting that to an integer is undefined.
    if (std::isnan(frequency))
        return;
    frequency = std::clamp(frequency, double(Platform::AudioBuffer::kMinFrequency),
                           double(Platform::AudioBuffer::kMaxFrequency));
    buffer_->SetFrequency(uint32_t(frequency));
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    // Stop rewinds the buffer and clears autoRelease_, so the flag has to be set after it.
    Stop();
    hasPlayed_ = true;
    autoRelease_ = autoRelease;
    return buffer_ && buffer_->Play(looping);
}

void DSoundInstance::Stop()
{
    if (buffer_)
    {
        buffer_->Stop();
        buffer_->SetPosition(0);
    }
    // A stopped instance is thereby kept for its holder to play again, unless the flag is set
    // anew.
    autoRelease_ = false;
}

bool DSoundInstance::IsPlaying()
{
    return hasPlayed_ && buffer_ && buffer_->IsPlaying();
}

// Asking can change the state: an auto-release instance that has finished playing is released
// here. hasPlayed_ keeps one that has not started yet from counting as finished.
bool DSoundInstance::IsReleased()
{
    if (!released_ && autoRelease_ && hasPlayed_ && !IsPlaying())
        Release();
    return released_;
}

} // namespace Vorn
