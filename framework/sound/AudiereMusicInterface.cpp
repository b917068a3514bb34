/*
 * Keeps one record per song id and turns each call into position, repeat, volume and play settings
 * on that song's stream. LoadMusic fills the map, the other calls look the id up there and do
 * nothing when it is absent, and unloading drops the record with its stream. Fades are only noted
 * by FadeIn and FadeOut; Update moves them one step per call, so their speed depends on how often
 * it is called.
 */
#include "framework/sound/AudiereMusicInterface.h"

#include "platform/audio/SdlAudioDevice.h"
#include "platform/system/DataFileOpener.h"
#include "platform/system/PathResolver.h"
#include "platform/system/TextEncoding.h"
#include "platform/system/WarningOutput.h"

namespace Vorn
{

AudiereMusicInterface::AudiereMusicInterface()
    : AudiereMusicInterface(Platform::SdlAudioDevice::AcquireShared())
{
}

AudiereMusicInterface::AudiereMusicInterface(std::shared_ptr<Platform::AudioDevice> device)
    : device_(std::move(device))
{
}

AudiereMusicInterface::~AudiereMusicInterface()
{
    // Streams leave the mixer as they are destroyed, before the device goes.
    songs_.clear();
    device_.reset();
}

// The pointer refers into the map, so it must not be used after the song is erased.
SongRecord* AudiereMusicInterface::Find(int id)
{
    const auto found = songs_.find(id);
    return found == songs_.end() ? nullptr : &found->second;
}

// The stream stays owned by the song: the pointer is good until the id is unloaded or loaded
// again.
const Platform::AudioStream* AudiereMusicInterface::GetStream(int id) const
{
    const auto found = songs_.find(id);
    return found == songs_.end() ? nullptr : found->second.stream.get();
}

void AudiereMusicInterface::SendVolume(SongRecord& song) const
{
    song.stream->SetVolume(float(song.volume) * masterVolume_);
}

bool AudiereMusicInterface::LoadMusic(int id, const std::string& fileName)
{
    // Without a device no song ever enters the map, so the calls that look up an id find nothing
    // and return.
    if (!device_)
        return false;
    // Music is read from loose files only, never from the archive.
    auto host = Platform::PathResolver::Shared().Find(fileName, Platform::PathSource::Data);
    if (!host)
        return false;
    if (!Platform::DataFileOpener::Accepts(*host, Platform::DataKind::Music, fileName))
        return false;
    auto stream = device_->OpenStream(host->string());
    if (!stream)
    {
        Platform::WarningOutput::WriteOncePerFile(Platform::Cp1251ToUtf8(fileName),
                                                  "not music that can be played");
        return false;
    }
    // The map is touched only once the stream is open, so a failed load leaves an earlier song
    // under this id as it was. A successful one replaces the whole record, its volume and fade
    // included.
    SongRecord song;
    song.fileName = fileName;
    song.stream = std::move(stream);
    songs_[id] = std::move(song);
    return true;
}

bool AudiereMusicInterface::HasMusic(int id)
{
    return Find(id) != nullptr;
}

void AudiereMusicInterface::PlayMusic(int id, int offset, bool noLoop)
{
    SongRecord* song = Find(id);
    if (!song)
        return;
    // Position, repeat and volume are set before Play, so the stream starts with them already in
    // place.
    song->stream->SetPosition(offset);
    song->stream->SetRepeat(!noLoop);
    SendVolume(*song);
    song->stream->Play();
}

void AudiereMusicInterface::StopMusic(int id)
{
    if (SongRecord* song = Find(id))
        song->stream->Stop();
}

void AudiereMusicInterface::PauseMusic(int id)
{
    SongRecord* song = Find(id);
    if (!song)
        return;
    // Read before Stop, so that resuming does not depend on where Stop leaves the stream.
    song->pausePosition = song->stream->Position();
    song->stream->Stop();
    song->paused = true;
}

void AudiereMusicInterface::ResumeMusic(int id)
{
    SongRecord* song = Find(id);
    // Only a song paused here is restarted; a second resume finds the flag cleared and does
    // nothing.
    if (!song || !song->paused)
        return;
    song->stream->SetPosition(song->pausePosition);
    song->stream->Play();
    song->paused = false;
}

void AudiereMusicInterface::StopAllMusic()
{
    for (auto& [id, song] : songs_)
        song.stream->Stop();
}

void AudiereMusicInterface::UnloadMusic(int id)
{
    if (SongRecord* song = Find(id))
    {
        song->stream->Stop();
        // This destroys the record that song points to, so it has to come last.
        songs_.erase(id);
    }
}

void AudiereMusicInterface::UnloadAllMusic()
{
    StopAllMusic();
    songs_.clear();
}

void AudiereMusicInterface::PauseAllMusic()
{
    // PauseMusic changes records but neither adds nor removes any, so calling it while walking the
    // map is sound.
    for (auto& [id, song] : songs_)
        PauseMusic(id);
}

void AudiereMusicInterface::ResumeAllMusic()
{
    for (auto& [id, song] : songs_)
        ResumeMusic(id);
}

void AudiereMusicInterface::FadeIn(int id, int offset, double speed, bool noLoop)
{
    SongRecord* song = Find(id);
    if (!song)
        return;
    // The fade goes on from the song's current volume.
    song->fadeState = 1;
    song->fadeStep = speed;
    song->stream->SetPosition(offset);
    song->stream->SetRepeat(!noLoop);
    song->stream->SetVolume(0.0f);
    song->stream->Play();
}

void AudiereMusicInterface::FadeOut(int id, bool stopWhenFaded, double speed)
{
    SongRecord* song = Find(id);
    if (!song)
        return;
    // Only the direction and step are stored; the stream's volume first changes at the next
    // Update.
    song->fadeState = -1;
    song->fadeStep = speed;
    song->stopWhenFaded = stopWhenFaded;
}

void AudiereMusicInterface::FadeOutAll(bool stopWhenFaded, double speed)
{
    for (auto& [id, song] : songs_)
        FadeOut(id, stopWhenFaded, speed);
}

void AudiereMusicInterface::SetSongVolume(int id, double volume)
{
    SongRecord* song = Find(id);
    if (!song)
        return;
    // Capped at the song's maximum only; there is no lower limit here.
    song->volume = volume > song->maxVolume ? song->maxVolume : volume;
    SendVolume(*song);
}

void AudiereMusicInterface::SetSongMaxVolume(int id, double volume)
{
    if (SongRecord* song = Find(id))
        song->maxVolume = volume;
}

bool AudiereMusicInterface::IsPlaying(int id)
{
    SongRecord* song = Find(id);
    return song && song->stream->IsPlaying();
}

void AudiereMusicInterface::SetVolume(double volume)
{
    masterVolume_ = float(volume);
    for (auto& [id, song] : songs_)
    {
        // A song that is not playing is skipped; PlayMusic sends the volume, with the new master
        // value, when it starts one.
        if (song.stream->IsPlaying())
            SendVolume(song);
    }
}

void AudiereMusicInterface::Update()
{
    for (auto& [id, song] : songs_)
    {
        if (song.fadeState == 1)
        {
            song.volume += song.fadeStep;
            // The fade ends on passing the limit, not on reaching it: from 0.5 with step 0.25 and
            // maximum 1.0 it goes 0.75, 1.0, then 1.25, which is cut to 1.0 and ends the fade.
            if (song.volume > song.maxVolume)
            {
                song.volume = song.maxVolume;
                song.fadeState = 0;
            }
            SendVolume(song);
        }
        if (song.fadeState == -1)
        {
            song.volume -= song.fadeStep;
            // From 0.5 with step 0.25 the volume goes 0.25, 0.0, then -0.25, which becomes 0.0 and
            // ends the fade, so the stop comes one update after silence.
            if (song.volume < 0.0)
            {
                song.volume = 0.0;
                song.fadeState = 0;
                if (song.stopWhenFaded)
                    song.stream->Stop();
            }
            SendVolume(song);
        }
    }
}

} // namespace Vorn
