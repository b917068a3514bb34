/*
 * Loads sounds into numbered slots and hands out instances that play duplicates of them. A load
 * tries the cached copy first and then each source format; the loaders get their buffer from
 * CreateSoundBuffer, which also holds the total to a bound, and decoded formats are then written
 * to the cache. Instances live in a separate fixed table, whose finished entries are cleared when
 * a new one is asked for. Without a device, loads succeed and instances stay silent, so callers
 * need no special case.
 */
#include "framework/sound/DSoundManager.h"

#include "framework/core/Paths.h"
#include "framework/resources/LooseFile.h"
#include "framework/resources/PakFile.h"
#include "framework/sound/AuSoundReader.h"
#include "framework/sound/CachedWavWriter.h"
#include "framework/sound/PakByteSource.h"
#include "framework/sound/SoundHost.h"
#include "framework/sound/WavSoundReader.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/system/Clock.h"
#include "platform/system/PlainFile.h"
#include "platform/system/ShutdownRequest.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vorn
{

namespace
{

std::shared_ptr<Platform::AudioDevice> OpenDefaultDevice(void* window)
{
    // The window serves only as a switch here: null means no sound device.
    if (!window)
        return nullptr;
    return Platform::SdlAudioDevice::AcquireShared();
}

// Closes an open file of the archive-aware file calls when it goes out of scope.
struct PakFileCloser
{
    void operator()(PakFileHandle* file) const { PakClose(file); }
};
using PakFilePtr = std::unique_ptr<PakFileHandle, PakFileCloser>;

// The folder of decoded copies below the per-user folder; empty without one.
std::filesystem::path CacheFolder()
{
    const std::string folder = GetAppDataFolder();
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / "cached";
}

} // namespace

DSoundManager::DSoundManager(void* window, bool useFmod)
    : DSoundManager(OpenDefaultDevice(window), useFmod)
{
}

DSoundManager::DSoundManager(std::shared_ptr<Platform::AudioDevice> device, bool useFmod,
                             Bounds bounds)
    : device_(std::move(device)), useFmod_(useFmod), maxLoadedBytes_(bounds.loaded),
      cacheFolder_(bounds.cached)
{
    // A sound whose base volume is never set plays at full volume.
    baseVolumes_.fill(1.0);
    if (device_ && useFmod_)
    {
        mp3_ = Platform::Mp3Library::Acquire();
        // Only MP3 files are lost by this: LoadFmodSound fails without the library, and the search
        // goes on to the other formats.
        if (!mp3_)
            SoundHost::ReportError("Error", "Can't find fmod.dll.");
    }
}

DSoundManager::~DSoundManager()
{
    // Instances and sounds hold buffers made by the device, so both go before it.
    ReleaseAllInstances();
    ReleaseAllSounds();
    device_.reset();
    mp3_.reset();
}

bool DSoundManager::IsInitialized()
{
    return device_ != nullptr;
}

int DSoundManager::LoadSound(const std::string& name)
{
    // A name already held by a slot gives back that id without loading again.
    for (unsigned int id = 0; id < kMaxSounds; ++id)
    {
        if (names_[id] == name)
            return int(id);
    }
    // Free slots are taken from the highest id down, while GetFreeSoundId looks from the lowest
    // up.
    for (int id = int(kMaxSounds) - 1; id >= 0; --id)
    {
        if (!sounds_[id])
            return LoadSound(unsigned(id), name) ? id : -1;
    }
    return -1;
}

bool DSoundManager::LoadSound(unsigned int id, const std::string& name)
{
    if (id >= kMaxSounds)
        return false;
    // The slot is emptied even if the load then fails or there is no device.
    ReleaseSound(id);
    if (!device_)
        return true;
    // Set before the search, because LeftOut may clear it during the search.
    names_[id] = name;
    return SearchSoundFile(id, name);
}

std::string DSoundManager::CachePath(const std::string& name)
{
    // Names that could lead out of the cache folder get no cache path: rooted ones, ones with a
    // drive letter and ones containing "..". The length test comes first, so that the indexing
    // stays within the name. An empty result means that no copy is read or written.
    if (name.size() < 3 || name[0] == '\\' || name[0] == '/' || name[1] == ':' ||
        name.find("..") != std::string::npos)
        return {};
    const std::string folder = GetAppDataFolder();
    if (folder.empty())
        return {};
    // Joined without a separator, so the folder has to end in one.
    return folder + "cached\\" + name + ".wav";
}

bool DSoundManager::SearchSoundFile(unsigned int id, const std::string& name)
{
    // Nothing more is read once the program is asked to end.
    if (Platform::ShutdownRequest::Raised())
        return false;
    // The flag speaks for this search alone; CreateSoundBuffer sets it when a buffer would pass
    // the bound.
    pastBound_ = false;
    const std::string cachePath = CachePath(name);
    if (!cachePath.empty() && LoadCachedCopy(id, cachePath))
        return true;
    struct Source
    {
        const char* extension;
        bool (DSoundManager::*load)(unsigned int, const std::string&);
        bool cached; // decoded: a copy is written
    };
    // The order is the precedence: with both a .wav and an .ogg present, the .wav is loaded. It is
    // also the one format that gets no cached copy.
    static constexpr Source kSources[] = {
        {".wav", &DSoundManager::LoadWavSound, false},
        {".mp3", &DSoundManager::LoadFmodSound, true},
        {".ogg", &DSoundManager::LoadOggSound, true},
        {".au", &DSoundManager::LoadAuSound, true},
    };
    for (const Source& source : kSources)
    {
        // Checked before each source, so a refusal for size, by the cached copy or the source
        // before, ends the search instead of trying the next format.
        if (LeftOut(id, name))
            return false;
        const std::string fileName = name + source.extension;
        if (!(this->*source.load)(id, fileName))
            continue;
        // The result is ignored: the sound is already loaded, and a copy that cannot be written
        // only means decoding again next time.
        if (source.cached)
            WriteCachedWav(cachePath, id, fileName);
        return true;
    }
    // Covers a refusal by the last source, which the check in the loop no longer sees.
    LeftOut(id, name);
    return false;
}

bool DSoundManager::LoadCachedCopy(unsigned int id, const std::string& cachePath)
{
    cacheFolder_.Trim(CacheFolder());
    PakFilePtr file(PakOpen(cachePath));
    // The reader calls back with the format and size it found, and the buffer made for it goes
    // straight into the slot. A read that fails later can therefore leave an unfinished buffer
    // there, which is dropped below.
    if (file && WavSoundReader::Read(
                    file.get(),
                    [&](const Platform::PcmFormat& format, uint32_t size)
                    { return CreateSoundBuffer(id, format, size); },
                    kMaxDataSize))
        return true;
    // A stale or broken copy is left to be overwritten.
    sounds_[id].reset();
    return false;
}

// Tells whether the bound stopped this load. The warning is given once and again only after a
// release has made room.
bool DSoundManager::LeftOut(unsigned int id, const std::string& name)
{
    if (!pastBound_)
        return false;
    // Forgotten, so that it loads once there is room again.
    names_[id].clear();
    if (!pastBoundTold_)
        Platform::WarningOutput::Write(
            Platform::Cp1251ToUtf8(name) +
            ": left out, as is any later sound that does not fit: the sounds loaded would pass " +
            Platform::PlainFile::BoundText(maxLoadedBytes_));
    pastBoundTold_ = true;
    return true;
}

Platform::AudioBuffer* DSoundManager::CreateSoundBuffer(unsigned int id,
                                                        const Platform::PcmFormat& format,
                                                        uint32_t dataSize)
{
    // The slot's old buffer goes first, so that its bytes do not count against its own
    // replacement.
    sounds_[id].reset();
    // Filling the bound exactly is allowed: with a bound of 100 and 90 bytes loaded, 10 more fit
    // and 11 are refused.
    if (LoadedBytes() + dataSize > maxLoadedBytes_)
    {
        pastBound_ = true;
        return nullptr;
    }
    dataSizes_[id] = dataSize;
    sounds_[id] = device_ ? device_->CreateBuffer(format, dataSize) : nullptr;
    // The slot keeps ownership; the caller only fills the buffer.
    return sounds_[id].get();
}

uint64_t DSoundManager::LoadedBytes() const
{
    uint64_t bytes = 0;
    // Sizes are not cleared on release, so the buffer decides whether a slot counts.
    for (unsigned int id = 0; id < kMaxSounds; ++id)
        if (sounds_[id])
            bytes += dataSizes_[id];
    return bytes;
}

namespace
{

// A sound file that is there but cannot be played: one line for the run.
void ReportUnplayable(const std::string& fileName)
{
    Platform::WarningOutput::WriteOncePerFile(Platform::Cp1251ToUtf8(fileName),
                                              "not a sound that can be played");
}

} // namespace

// Serves the readers that share one Read signature: file, buffer factory and size limit.
template <typename Reader>
bool DSoundManager::LoadPcmSound(unsigned int id, const std::string& fileName)
{
    if (id >= kMaxSounds || !device_)
        return false;
    PakFilePtr file(PakOpenData(fileName));
    const bool loaded = file && Reader::Read(
                                    file.get(),
                                    [&](const Platform::PcmFormat& format, uint32_t size)
                                    { return CreateSoundBuffer(id, format, size); },
                                    kMaxDataSize);
    if (!loaded)
        sounds_[id].reset();
    // A missing file is no fault, since the search tries several extensions, and a sound refused
    // for size is told about by LeftOut.
    if (file && !loaded && !pastBound_)
        ReportUnplayable(fileName);
    return loaded;
}

bool DSoundManager::LoadWavSound(unsigned int id, const std::string& fileName)
{
    return LoadPcmSound<WavSoundReader>(id, fileName);
}

bool DSoundManager::LoadAuSound(unsigned int id, const std::string& fileName)
{
    return LoadPcmSound<AuSoundReader>(id, fileName);
}

bool DSoundManager::LoadOggSound(unsigned int id, const std::string& fileName)
{
    if (id >= kMaxSounds || !device_)
        return false;
    PakFilePtr file(PakOpenData(fileName));
    if (!file)
        return false;
    if (DecodeOggSound(id, file.get()))
        return true;
    sounds_[id].reset();
    // A decode cut short by the shutdown request says nothing about the file, so it is not
    // reported.
    if (!pastBound_ && !Platform::ShutdownRequest::Raised())
        ReportUnplayable(fileName);
    return false;
}

bool DSoundManager::DecodeOggSound(unsigned int id, PakFileHandle* file)
{
    PakByteSource source(file);
    auto decoder = Platform::OggDecoder::Open(source);
    if (!decoder)
        return false;
    const Platform::PcmFormat format = decoder->Format();
    const int64_t frames = decoder->TotalFrames();
    // Streams of unknown or zero length are refused, as the buffer's size must be known before
    // decoding.
    if (!format.IsSupported() || frames <= 0)
        return false;
    // The limit is counted in whole frames: with 4-byte frames, 10 bytes would allow 2 frames, or
    // 8 bytes. A longer sound is cut to that, not refused.
    const uint32_t maxFrames = kMaxDataSize / format.BlockAlign();
    const uint32_t size = uint32_t(std::min<int64_t>(frames, maxFrames)) * format.BlockAlign();
    Platform::AudioBuffer* buffer = CreateSoundBuffer(id, format, size);
    if (!buffer)
        return false;
    uint32_t filled = 0;
    // One read may give less than asked for, so reading goes on until the buffer is full, the
    // stream ends or fails, or the program is asked to end.
    while (filled < size && !Platform::ShutdownRequest::Raised())
    {
        const long got = decoder->Read(buffer->Data() + filled, size - filled);
        if (got <= 0)
            break;
        filled += uint32_t(got);
    }
    // A partly filled buffer counts as a failure, and LoadOggSound then drops it.
    return filled == size;
}

bool DSoundManager::LoadFmodSound(unsigned int id, const std::string& fileName)
{
    if (id >= kMaxSounds || !device_ || !useFmod_ || !mp3_)
        return false;
    // The MP3 decoder reads the real file, never the archive, through the one file opened.
    PakFilePtr file(WrapStream(LooseFile::OpenFromData(fileName, "rb")));
    if (!file)
        return false;
    PakByteSource source(file.get());
    Platform::PcmFormat format;
    std::vector<uint8_t> data;
    // Decoded into a vector first, because the buffer needs a size that is known only after
    // decoding.
    if (!mp3_->Decode(source, format, data, kMaxDataSize))
    {
        ReportUnplayable(fileName);
        return false;
    }
    Platform::AudioBuffer* buffer = CreateSoundBuffer(id, format, uint32_t(data.size()));
    if (!buffer)
        return false;
    std::memcpy(buffer->Data(), data.data(), data.size());
    return true;
}

bool DSoundManager::WriteCachedWav(const std::string& cachePath, unsigned int id,
                                   const std::string& sourceName)
{
    if (cachePath.empty() || id >= kMaxSounds || !sounds_[id])
        return false;
    // Written below the per-user folder: no link in it is followed.
    const std::string folder = GetAppDataFolder();
    // The path must lie below the folder, since the text after that prefix is used as the relative
    // path.
    if (folder.empty() || cachePath.compare(0, folder.size(), folder) != 0)
        return false;
    std::string relative = cachePath.substr(folder.size());
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // For "cached\bg\hit.wav" the relative path is "cached/bg/hit.wav" and below is "bg/hit.wav":
    // the write starts from the per-user folder, the cache bookkeeping from the cache folder.
    const std::filesystem::path below =
        std::filesystem::path(relative).lexically_relative("cached");
    const uint64_t bytes = CachedWavWriter::FileSize(dataSizes_[id], sourceName);
    // Room is made for the exact file size before writing, and the file is entered in the
    // bookkeeping only once it is written.
    if (below.empty() || !cacheFolder_.MakeRoom(CacheFolder(), below, bytes))
        return false;
    if (!CachedWavWriter::Write(folder, relative, *sounds_[id], dataSizes_[id], sourceName))
        return false;
    cacheFolder_.Added(below, bytes);
    return true;
}

void DSoundManager::ReleaseSound(unsigned int id)
{
    if (id >= kMaxSounds)
        return;
    // Instances play their own duplicates, which keep the sample data alive.
    if (sounds_[id])
        pastBoundTold_ = false; // room again: a sound left out later is told about again
    sounds_[id].reset();
    names_[id].clear();
}

void DSoundManager::SetMasterVolume(double volume)
{
    // Stored first, because RehupVolume asks the manager for the master volume.
    masterVolume_ = volume;
    for (auto& instance : instances_)
    {
        if (instance)
            instance->RehupVolume();
    }
}

bool DSoundManager::SetBaseVolume(unsigned int id, double volume)
{
    if (id >= kMaxSounds)
        return false;
    // Copied into an instance when it is made; instances already handed out keep their old value.
    baseVolumes_[id] = volume;
    return true;
}

bool DSoundManager::SetBasePan(unsigned int id, int pan)
{
    if (id >= kMaxSounds)
        return false;
    basePans_[id] = pan;
    return true;
}

void DSoundManager::ReleaseFinishedInstances()
{
    for (auto& instance : instances_)
    {
        // This destroys the instance, so a pointer to it from GetSoundInstance ends here.
        if (instance && instance->IsReleased())
            instance.reset();
    }
}

int DSoundManager::FindFreeInstanceSlot()
{
    const uint32_t now = Platform::TickCount();
    // The loop below stops at the first free slot and would leave finished instances behind it
    // holding their buffers; this timed sweep reaches all of them.
    if (Platform::ElapsedMs(lastSweep_, now) > kSweepIntervalMs)
    {
        ReleaseFinishedInstances();
        lastSweep_ = now;
    }
    for (unsigned int slot = 0; slot < kMaxInstances; ++slot)
    {
        auto& instance = instances_[slot];
        if (instance && instance->IsReleased())
            instance.reset();
        if (!instance)
            return int(slot);
    }
    return -1;
}

SoundInstance* DSoundManager::GetSoundInstance(unsigned int id)
{
    if (id >= kMaxSounds)
        return nullptr;
    const int slot = FindFreeInstanceSlot();
    if (slot < 0)
        return nullptr;
    std::unique_ptr<Platform::AudioBuffer> own;
    if (device_)
    {
        // With a device, a sound that is not loaded gives no instance; without one, the instance
        // is made with a null buffer.
        if (!sounds_[id])
            return nullptr;
        own = sounds_[id]->Duplicate();
        if (!own)
        {
            SoundHost::ReportError("Hey", "DSERR_OUTOFMEMORY");
            return nullptr;
        }
    }
    auto& instance = instances_[slot];
    // The table owns the instance, and the caller's pointer lasts until the slot is cleared. An
    // instance neither released nor played with auto-release keeps its slot until
    // ReleaseAllInstances.
    instance = std::make_unique<DSoundInstance>(this, std::move(own));
    instance->SetBasePan(basePans_[id]);
    instance->SetBaseVolume(baseVolumes_[id]);
    return instance.get();
}

void DSoundManager::ReleaseAllSounds()
{
    for (auto& sound : sounds_)
        sound.reset();
    pastBoundTold_ = false;
}

void DSoundManager::ReleaseAllInstances()
{
    for (auto& instance : instances_)
        instance.reset();
}

double DSoundManager::GetSystemVolume()
{
    // Without a device the level last set is reported, so a volume setting still reads back.
    const uint32_t level = device_ ? device_->OutputLevel() : systemLevel_;
    return level / double(Platform::AudioMixer::kMaxOutputLevel);
}

void DSoundManager::SetSystemVolume(double volume)
{
    // Written as a negated test so that NaN becomes 0 as well.
    if (!(volume >= 0.0))
        volume = 0.0;
    volume = std::min(volume, 1.0);
    systemLevel_ = uint32_t(volume * Platform::AudioMixer::kMaxOutputLevel);
    if (device_)
        device_->SetOutputLevel(systemLevel_);
}

// Nothing needs advancing here; finished instances are cleared when a slot is looked for.
void DSoundManager::Update() {}

void DSoundManager::SetCooperativeWindow(void*, bool) {}

void DSoundManager::StopAllSounds()
{
    for (auto& instance : instances_)
    {
        if (!instance)
            continue;
        // Stop clears the auto-release flag. Putting it back lets such an instance be cleared at
        // the next check instead of holding its slot.
        const bool autoRelease = instance->AutoRelease();
        instance->Stop();
        instance->SetAutoRelease(autoRelease);
    }
}

// The id is not reserved: two calls without a load between them give the same one.
int DSoundManager::GetFreeSoundId()
{
    for (unsigned int id = 0; id < kMaxSounds; ++id)
    {
        if (!sounds_[id])
            return int(id);
    }
    return -1;
}

int DSoundManager::GetLoadedSoundCount()
{
    return int(std::count_if(sounds_.begin(), sounds_.end(),
                             [](const auto& sound) { return sound != nullptr; }));
}

int DSoundManager::VolumeToAttenuation(double volume)
{
    // Maps volume 0 to 1 onto 1 to 10, so that the logarithm runs from 0 to 1. Volume 1 gives
    // attenuation 0, 0.5 gives -605, and 0 gives -2333, which is below -2000 and becomes silence.
    const double scaled = 9.0 * volume + 1.0;
    // Also catches NaN, which compares false.
    if (!(scaled > 0.0))
        return Platform::AudioBuffer::kSilence;
    // The clamp keeps an infinite or huge value within what an int can hold.
    const double attenuation = std::clamp((std::log10(scaled) - 1.0) * 2333.0, -1e6, 1e6);
    const int result = int(attenuation);
    return result < -2000 ? Platform::AudioBuffer::kSilence : result;
}

const Platform::AudioBuffer* DSoundManager::SoundBuffer(unsigned int id) const
{
    // Borrowed from the slot: null for an id out of range or an empty slot, and invalid once the
    // sound is released or loaded anew.
    return id < kMaxSounds ? sounds_[id].get() : nullptr;
}

uint32_t DSoundManager::DataSize(unsigned int id) const
{
    return id < kMaxSounds ? dataSizes_[id] : 0;
}

} // namespace Vorn
