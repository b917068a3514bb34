#pragma once

namespace Vorn
{

class Buffer;

// What the HTTP client needs of the application's demos: every change of a transfer's
// result is written into the demo being recorded, and read back from the demo being
// played instead of talking to the server. The application implements it.
class TransferDemoHost
{
public:
    virtual ~TransferDemoHost() = default;

    virtual bool IsRecordingDemo() = 0;
    virtual bool IsPlayingDemo() = 0;
    // The bit stream of the demo being recorded or played.
    virtual Buffer& DemoStream() = 0;
    // Recording: the timing block that goes before each command.
    virtual void WriteDemoTiming() = 0;
    // Playback: reads the next command header once the pending one was consumed, and
    // says whether the pending command is due at the current update.
    virtual bool ReadDemoTiming() = 0;
    virtual int PendingDemoCommand() = 0;
    virtual bool IsPendingDemoCommandCompact() = 0;
    virtual void ConsumePendingDemoCommand() = 0;

    // The host of the running application; null while there is none.
    static TransferDemoHost* Current() { return current; }
    static void SetCurrent(TransferDemoHost* host) { current = host; }

private:
    static inline TransferDemoHost* current = nullptr;
};

} // namespace Vorn
