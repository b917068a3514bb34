#pragma once

#include "framework/sound/DSoundInstance.h"
#include "framework/sound/SoundCacheFolder.h"
#include "framework/sound/SoundManager.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mp3Library.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct PakFileHandle;

namespace Vorn
{

// The sound manager over the audio device: one static buffer per loaded sound,
// one duplicate per instance. Without a device every operation works on the empty
// tables and instances play nothing.
//
// What the loaded sounds hold together is bounded: a sound that would take them past it is
// left out (its file not read), told in one line until sounds are released again. So is the
// per-user folder of decoded copies (see SoundCacheFolder).
class DSoundManager final : public SoundManager
{
public:
    // Output and resampling are bounded: a sound's decoded data is at most this big.
    static constexpr uint32_t kMaxDataSize = 64u << 20;
    static constexpr uint32_t kSweepIntervalMs = 1000;

    struct Bounds
    {
        uint64_t loaded; // the decoded data of every loaded sound
        uint64_t cached; // the per-user folder of decoded copies
    };
    // Two sounds of the largest size; the sample game's sounds take 2 MB.
    static constexpr Bounds kBounds{uint64_t{128} << 20, SoundCacheFolder::kMaxBytes};

    // window null means sound is off: no device is opened.
    DSoundManager(void* window, bool useFmod);
    // Plays through the given device (null: none).
    DSoundManager(std::shared_ptr<Platform::AudioDevice> device, bool useFmod,
                  Bounds bounds = kBounds);
    ~DSoundManager() override;

    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool IsInitialized() override;
    int LoadSound(const std::string& name) override;
    bool LoadSound(unsigned int id, const std::string& name) override;
    void ReleaseSound(unsigned int id) override;
    void SetMasterVolume(double volume) override;
    bool SetBaseVolume(unsigned int id, double volume) override;
    bool SetBasePan(unsigned int id, int pan) override;
    SoundInstance* GetSoundInstance(unsigned int id) override;
    void ReleaseAllSounds() override;
    void ReleaseAllInstances() override;
    double GetSystemVolume() override;
    void SetSystemVolume(double volume) override;
    void Update() override;
    void SetCooperativeWindow(void* window, bool fullScreen) override;
    void StopAllSounds() override;
    int GetFreeSoundId() override;
    int GetLoadedSoundCount() override;

    // Each fills the id's buffer from one complete file name.
    bool LoadWavSound(unsigned int id, const std::string& fileName);
    bool LoadFmodSound(unsigned int id, const std::string& fileName);
    bool LoadOggSound(unsigned int id, const std::string& fileName);
    bool DecodeOggSound(unsigned int id, PakFileHandle* file);
    bool LoadAuSound(unsigned int id, const std::string& fileName);
    // Writes the id's sound as a cached WAV file (see CachedWavWriter).
    bool WriteCachedWav(const std::string& cachePath, unsigned int id,
                        const std::string& sourceName);

    // The per-user cached copy of a sound name; empty for a name that may not be
    // cached (shorter than 3 characters, absolute, or climbing with "..").
    static std::string CachePath(const std::string& name);

    // Attenuation in hundredths of a decibel for a volume of 0..1; below -2000 it
    // is silence (-10000).
    static int VolumeToAttenuation(double volume);

    double MasterVolume() const { return masterVolume_; }
    Platform::AudioDevice* Device() const { return device_.get(); }
    const Platform::AudioBuffer* SoundBuffer(unsigned int id) const;
    uint32_t DataSize(unsigned int id) const;
    // The decoded data of the loaded sounds, and of the per-user copies.
    uint64_t LoadedBytes() const;
    uint64_t CachedBytes() const { return cacheFolder_.HeldBytes(); }

private:
    // Reads a WAV or AU source through Reader into sound id.
    template <typename Reader> bool LoadPcmSound(unsigned int id, const std::string& fileName);
    Platform::AudioBuffer* CreateSoundBuffer(unsigned int id, const Platform::PcmFormat& format,
                                             uint32_t dataSize);
    bool SearchSoundFile(unsigned int id, const std::string& name);
    bool LoadCachedCopy(unsigned int id, const std::string& cachePath);
    // Whether a load was refused because the sound would not fit; told once until sounds are
    // released.
    bool LeftOut(unsigned int id, const std::string& name);
    void ReleaseFinishedInstances();
    int FindFreeInstanceSlot();

    std::array<std::unique_ptr<Platform::AudioBuffer>, kMaxSounds> sounds_;
    std::array<std::string, kMaxSounds> names_;
    std::array<uint32_t, kMaxSounds> dataSizes_{};
    std::array<double, kMaxSounds> baseVolumes_;
    std::array<int, kMaxSounds> basePans_{};
    std::array<std::unique_ptr<DSoundInstance>, kMaxInstances> instances_;
    double masterVolume_ = 1.0;
    uint32_t lastSweep_ = 0;
    std::shared_ptr<Platform::AudioDevice> device_;
    bool useFmod_;
    std::shared_ptr<Platform::Mp3Library> mp3_;
    uint32_t systemLevel_ = Platform::AudioMixer::kMaxOutputLevel;
    uint64_t maxLoadedBytes_;
    SoundCacheFolder cacheFolder_;
    bool pastBound_ = false; // the load under way was refused for the bound
    bool pastBoundTold_ = false;
};

} // namespace Vorn
