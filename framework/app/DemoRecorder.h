#pragma once

#include "framework/core/Buffer.h"
#include "framework/app/DeferredQueue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn
{

// Every outside answer and every input a demo records or answers passes through
// this one interface: the message pump, registry reads and writes, file existence,
// synchronised text (the clipboard), the display mode, the end of loading and the
// playback dispatcher. The application calls the recording side only while
// recording and the answering side only while playing.
//
// This base records nothing and has nothing to play: loading a demo fails.
class DemoRecorder
{
public:
    virtual ~DemoRecorder() = default;

    // Recording.
    virtual void RecordMessage(const DeferredMessage& message, bool fromMainWindow,
                               bool fromHiddenWindow)
    {
    }
    virtual void RecordMouseInside(bool inside) {}
    virtual void RecordLoadingDone() {}
    virtual void RecordDisplayMode(bool windowed, int refreshRate) {}
    virtual void RecordRegistryRead(bool ok, uint32_t type, const uint8_t* data, uint32_t size) {}
    virtual void RecordRegistryWrite(bool ok) {}
    virtual void RecordFileExists(bool exists) {}

    // Playback answers, read in the order the recording wrote them.
    // A recorded value larger than capacity is consumed and the read fails.
    virtual bool ReplayRegistryRead(uint32_t& type, uint8_t* data, uint32_t& size) { return false; }
    virtual bool ReplayRegistryWrite() { return false; }
    virtual bool ReplayFileExists() { return false; }
    virtual void ReplayDisplayMode(bool& windowed, int& refreshRate) {}

    // Records the text while recording, replaces it with the recorded one while playing.
    virtual void SyncString(std::string& text, bool recording, bool playing) {}
    virtual void SyncBool(bool& value, bool recording, bool playing) {}

    // Playback: performs the commands due at the current update.
    virtual void ReplayDueCommands() {}
    // Playback: whether the recorded end of loading has been replayed, and whether
    // the player must act before the next update.
    virtual bool IsDemoLoadingDone() const { return false; }
    virtual bool IsCommandDue(int updateCount) const { return false; }
    virtual int GetDemoLength() const { return 0; }

    // Demo files. LoadDemoFile replaces the seed with the recorded one.
    virtual bool LoadDemoFile(const std::string& path, uint32_t& seed, std::string& error);
    virtual bool WriteDemoFile(const std::string& path) { return false; }
    // The crash path, inside the fault handler: writes the demo file as it stands, with
    // plain system calls only (no allocation, no lock). This base writes the command
    // stream it is given.
    virtual bool WriteDemoFileAfterCrash(const std::string& path, const Buffer& stream);
    // The highest number k of "<base>k.dmo" in the folder; with allowDelete the oldest
    // is removed once keep or more exist.
    virtual int FindNumberedDemo(const std::string& folder, const std::string& base, int keep,
                                 bool allowDelete)
    {
        return 0;
    }
};

} // namespace Vorn
