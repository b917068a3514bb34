#pragma once

#include "framework/app/DeferredQueue.h"
#include "framework/app/DemoMarker.h"
#include "framework/core/Buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn
{

class DemoHost;

// Records a run into the demo stream and plays it back. Every outside answer and every
// input a demo records or answers passes through here: the message pump, registry reads
// and writes, file existence, synchronised data (the clipboard, the 3-D test's answers),
// transfer results, the display mode, the end of loading, and the playback dispatcher.
// The application calls the recording side only while recording and the answering side
// only while playing, on its main thread.
//
// Each command is a 4-bit update delta, a compact bit and a code (1 bit compact, 5 bits
// full), then its payload, in the bit order of Buffer. Gaps of more than 15 updates are
// bridged by idle commands.
//
// The stream is the application's demo buffer; the application attaches itself and the
// buffer (SetDemoRecorder). Methods of a recorder that is not attached do nothing.
class DemoRecorder
{
public:
    virtual ~DemoRecorder() = default;

    void Attach(Buffer& stream, DemoHost& host);

    // Recording. Each writes the timing (WriteTiming), then its command.
    // Idle commands for a gap of more than 15 updates, then the delta of a command at the
    // current update.
    void WriteTiming();
    virtual void RecordMessage(const DeferredMessage& message, bool fromMainWindow,
                               bool fromHiddenWindow);
    virtual void RecordMouseInside(bool inside);
    virtual void RecordLoadingDone();
    virtual void RecordDisplayMode(bool windowed, int refreshRate);
    virtual void RecordRegistryRead(bool ok, uint32_t type, const uint8_t* data, uint32_t size);
    virtual void RecordRegistryWrite(bool ok);
    virtual void RecordFileExists(bool exists);
    // One idle command at the current update (the last command of a crash's demo).
    virtual void RecordIdle();

    // Playback answers, read in the order the recording wrote them.
    // Reads the next command's header when one is needed; true when it is due now.
    bool ReadTiming();
    // size: the capacity of data on entry. A recorded value larger than that is consumed
    // and the read fails.
    virtual bool ReplayRegistryRead(uint32_t& type, uint8_t* data, uint32_t& size);
    virtual bool ReplayRegistryWrite();
    virtual bool ReplayFileExists();
    virtual void ReplayDisplayMode(bool& windowed, int& refreshRate);
    // The command whose header ReadTiming read, for answers that look before they take
    // (the transfer results); Consume marks it taken.
    uint32_t PendingCode() const { return pendingCode; }
    bool IsPendingCompact() const { return pendingCompact; }
    void ConsumePending() { headerNeeded = true; }

    // Records the data while recording, replaces it with the recorded data while playing;
    // with neither it stays as it is. The buffer is then read from its start.
    virtual void SyncBuffer(Buffer& buffer, bool recording, bool playing);
    virtual void SyncString(std::string& text, bool recording, bool playing);
    virtual void SyncBool(bool& flag, bool recording, bool playing);

    // Playback: performs, through the host, the commands due at the current update.
    virtual void ReplayDueCommands();
    // Playback: whether the recorded end of loading has been replayed, and whether the
    // player must act before the next update.
    virtual bool IsDemoLoadingDone() const { return loadingDone; }
    virtual bool IsCommandDue(int updateCount) const { return updateCount == commandUpdate; }
    // True once the stream is used up.
    bool AtEnd() const;
    // Synchronous answers the dispatcher met unasked, or asked for under another code:
    // the run no longer follows the recording.
    int Divergences() const { return divergences; }

    // Demo files. LoadDemoFile replaces the seed with the recorded one and fills the
    // stream, the markers and the demo length.
    virtual bool LoadDemoFile(const std::string& path, uint32_t& seed, std::string& error);
    // Writes the recorded stream with the host's seed, version and update count.
    virtual bool WriteDemoFile(const std::string& path);
    // The crash path, inside the fault handler: the same file with one idle command at the
    // current update after the stream's commands, written with plain system calls only
    // (no allocation, no lock, the stream left as it is).
    virtual bool WriteDemoFileAfterCrash(const std::string& path, const Buffer& stream);
    // The highest number k of "<base>k.dmo" in the folder; with allowDelete the oldest
    // is removed once keep or more exist.
    virtual int FindNumberedDemo(const std::string& folder, const std::string& base, int keep,
                                 bool allowDelete);
    virtual int GetDemoLength() const { return demoLength; }
    const std::vector<DemoMarker>& GetMarkers() const { return markers; }

private:
    bool Attached() const { return stream != nullptr && host != nullptr; }
    void PutFull(uint32_t code);
    void PutCompact(uint32_t code);
    void RecordMouse(const DeferredMessage& message);
    // A synchronous answer: the next header, then its payload follows.
    void TakeAnswerHeader(uint32_t expectedCode);
    void Perform();
    void SkipUnaskedPayload();
    void SkipBytes(uint64_t count);
    uint64_t BytesLeft() const;

    Buffer* stream = nullptr;
    DemoHost* host = nullptr;
    int32_t commandUpdate = 0;
    bool headerNeeded = true;
    bool headerComplete = true;
    bool pendingCompact = false;
    uint32_t pendingCode = 0;
    int mouseX = 0;
    int mouseY = 0;
    bool loadingDone = false;
    int divergences = 0;
    bool endReported = false;
    std::vector<DemoMarker> markers;
    int demoLength = 0;
};

} // namespace Vorn
