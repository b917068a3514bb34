/*
 * Turns window messages and outside answers into a bit stream while recording, and turns that
 * stream back into events and answers while playing. Recording goes through PutFull or PutCompact,
 * which put the timing before the code; the payload written after them must match, bit for bit,
 * what Perform, the Replay methods and SkipUnaskedPayload read. Playback has two readers of one
 * stream: ReplayDueCommands performs commands when their update comes, and TakeAnswerHeader serves
 * answers at the moment they are asked for. Both share the pending header and commandUpdate, the
 * update of the last command written or read. Attach must come first.
 */
#include "framework/app/DemoRecorder.h"

#include "framework/app/DemoCommand.h"
#include "framework/app/DemoFile.h"
#include "framework/app/DemoHost.h"
#include "framework/app/MouseButtonMessage.h"
#include "framework/core/DebugOutput.h"
#include "platform/crash/CrashFile.h"

#include <algorithm>
#include <cstdlib>

namespace Vorn
{

namespace
{

using namespace Platform;
using Kind = DemoEvent::Kind;

constexpr int kDeltaBits = 4;
// The largest value that fits in kDeltaBits; the two change together.
constexpr int kMaxDelta = 15;
constexpr int kFullCodeBits = 5;
constexpr int kCompactCodeBits = 1;
constexpr uint32_t kCompactMove = 0;
constexpr uint32_t kCompactButton = 1;
constexpr int kMoveBits = 6;
// Six signed bits hold -32 to 31. The test on the absolute value lets -31 to 31 through, so a
// small step fits in both directions.
constexpr int kCompactRange = 32;
constexpr int kPositionBits = 12;
// The mask is 4095, so x = -3 is stored as 4093.
constexpr int kPositionMask = (1 << kPositionBits) - 1;
constexpr int kClickBits = 3;

constexpr uint32_t Code(DemoCommand command)
{
    return static_cast<uint32_t>(command);
}

// The full commands whose meaning is a plain event without payload.
struct PlainEvent
{
    DemoCommand command;
    Kind kind;
};

// Perform looks here for codes its switch does not name. A command with a payload needs a case in
// that switch instead.
constexpr PlainEvent kPlainEvents[] = {
    {DemoCommand::Close, Kind::Close},
    {DemoCommand::MouseEnter, Kind::MouseEnter},
    {DemoCommand::MouseLeave, Kind::MouseLeave},
};

int Signed(uint32_t bits)
{
    return static_cast<int32_t>(bits);
}

// The idle commands that bridge a gap of more than 15 updates, then the delta of a command
// at update now; gives the update the next delta counts from.
template <typename Sink> int32_t PutTiming(Sink& sink, int32_t from, int32_t now)
{
    // With from 100 and now 140 this writes two idles, at 115 and 130, and leaves a delta of 10
    // for the command itself.
    while (now - from > kMaxDelta)
    {
        sink.PutBits(kMaxDelta, kDeltaBits);
        from += kMaxDelta;
        sink.PutBits(0, 1);
        sink.PutBits(Code(DemoCommand::Idle), kFullCodeBits);
    }
    sink.PutBits(uint32_t(std::max(now - from, 0)), kDeltaBits);
    // If now lies before from, the delta written is 0 and from is kept, so the base stays equal to
    // the sum playback makes of the deltas.
    return std::max(now, from);
}

// Bytes and bits written to a file through a small buffer of its own: what a fault handler
// may do (no allocation).
class CrashFileSink
{
public:
    explicit CrashFileSink(Platform::CrashFile& target) : file(target) {}

    void U16(uint16_t value) { Number(value, 2); }
    void U32(uint32_t value) { Number(value, 4); }
    // Pending bytes go out first to keep the order in the file. Bits still held in current are not
    // included, so whole bytes must not follow an unfinished run of bits.
    void Bytes(const uint8_t* bytes, size_t count)
    {
        Flush();
        if (count > 0)
            ok = file.Write(bytes, count) && ok;
    }
    // Bits go on after the first `count` bits of `partial`, low bits first.
    void StartBits(uint8_t partial, int count)
    {
        // The mask drops what lies above the kept bits: with count 3 it is 7, and with count 0 the
        // byte starts empty.
        current = uint8_t(partial & ((1u << count) - 1));
        bitCount = count;
    }
    // Fills current from its lowest free bit, so a value may straddle bytes: 5 bits begun at bit 6
    // put two in this byte and three in the next.
    void PutBits(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            current = uint8_t(current | (((value >> i) & 1u) << bitCount));
            if (++bitCount == 8)
            {
                Push(current);
                current = 0;
                bitCount = 0;
            }
        }
    }
    bool Finish()
    {
        // The last byte goes out with zeros in its unused high bits.
        if (bitCount > 0)
            Push(current);
        Flush();
        return ok;
    }

private:
    void Number(uint32_t value, int size)
    {
        // Low byte first, whatever the byte order of the machine.
        for (int i = 0; i < size; ++i)
            Push(uint8_t(value >> (8 * i)));
    }
    void Push(uint8_t byte)
    {
        if (used == sizeof(pending))
            Flush();
        pending[used++] = byte;
    }
    void Flush()
    {
        // A write is tried even after an earlier one failed, but ok stays false from the first
        // failure on.
        if (used > 0)
            ok = file.Write(pending, used) && ok;
        used = 0;
    }

    Platform::CrashFile& file;
    uint8_t pending[512] = {};
    size_t used = 0;
    uint8_t current = 0;
    int bitCount = 0;
    bool ok = true;
};

} // namespace

void DemoRecorder::Attach(Buffer& buffer, DemoHost& application)
{
    stream = &buffer;
    host = &application;
}

// ---------------------------------------------------------------------------
// Recording

void DemoRecorder::WriteTiming()
{
    if (!Attached())
        return;
    // The result is the base of the next delta, so a second command at the same update gets a
    // delta of 0.
    commandUpdate = PutTiming(*stream, commandUpdate, host->DemoUpdateCount());
}

// Callers check Attached first and add the payload straight after this call. The stream holds no
// general payload length, so a reader has to know the layout from the code.
void DemoRecorder::PutFull(uint32_t code)
{
    WriteTiming();
    stream->PutBits(0, 1);
    stream->PutBits(code, kFullCodeBits);
}

void DemoRecorder::PutCompact(uint32_t code)
{
    WriteTiming();
    stream->PutBits(1, 1);
    stream->PutBits(code, kCompactCodeBits);
}

void DemoRecorder::RecordMessage(const DeferredMessage& message, bool fromMainWindow,
                                 bool fromHiddenWindow)
{
    if (!Attached())
        return;
    switch (message.message)
    {
    case Msg::ActivateApp:
        if (!fromMainWindow)
            return;
        PutFull(Code(DemoCommand::Activation));
        stream->PutBits(message.wParam != 0, 1);
        return;
    case Msg::Close:
        if (fromMainWindow || fromHiddenWindow)
            PutFull(Code(DemoCommand::Close));
        return;
    case Msg::Size:
        PutFull(Code(DemoCommand::Minimised));
        stream->PutBool(message.wParam == SizeKind::Minimized);
        return;
    // System keys share the codes of plain keys, so playback sees one kind of key event for both.
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        PutFull(Code(DemoCommand::KeyDown));
        stream->PutBits(message.wParam & 0xFF, 8);
        return;
    case Msg::KeyUp:
    case Msg::SysKeyUp:
        PutFull(Code(DemoCommand::KeyUp));
        stream->PutBits(message.wParam & 0xFF, 8);
        return;
    case Msg::Char:
        PutFull(Code(DemoCommand::Character));
        // Says that 16 bits follow; Perform reads only 8 when this bit is 0.
        stream->PutBits(1, 1);
        stream->PutBits(message.wParam & 0xFFFF, 16);
        return;
    case Msg::MouseWheel:
        PutFull(Code(DemoCommand::MouseWheel));
        // Signed whole notches: a turn of minus one WheelDelta is -1, kept as 0xFF and
        // sign-extended again by Perform.
        stream->PutBits(uint32_t(SignedHighWord(message.wParam) / WheelDelta), 8);
        return;
    default:
        if (message.message >= Msg::MouseMove && message.message <= Msg::MButtonUp)
            RecordMouse(message);
        return;
    }
}

// Writes up to two commands: the change of position, if there is one, then the button. The button
// command carries no coordinates, so the position must go first for playback to place the click
// correctly.
void DemoRecorder::RecordMouse(const DeferredMessage& message)
{
    const int x = SignedLowWord(message.lParam);
    const int y = SignedHighWord(message.lParam);
    const int dx = x - mouseX;
    const int dy = y - mouseY;
    // From (100, 100), a move to (110, 95) gives steps of 10 and -5 and takes the compact form, 18
    // bits with its header. A move to (140, 100) gives 40 and takes the full form, 34 bits.
    if (std::abs(dx) >= kCompactRange || std::abs(dy) >= kCompactRange)
    {
        PutFull(Code(DemoCommand::MousePosition));
        stream->PutBits(uint32_t(x) & kPositionMask, kPositionBits);
        stream->PutBits(uint32_t(y) & kPositionMask, kPositionBits);
        // Kept as playback will see it, so that later small steps add up the same there.
        mouseX = x & kPositionMask;
        mouseY = y & kPositionMask;
    }
    else if (dx != 0 || dy != 0)
    {
        PutCompact(kCompactMove);
        stream->PutBits(uint32_t(dx), kMoveBits);
        stream->PutBits(uint32_t(dy), kMoveBits);
        mouseX = x;
        mouseY = y;
    }
    if (const MouseButtonMessage* button = MouseButtonMessage::Find(message.message))
    {
        PutCompact(kCompactButton);
        stream->PutBits(button->down, 1);
        stream->PutBits(uint32_t(button->clicks), kClickBits);
    }
}

void DemoRecorder::RecordMouseInside(bool inside)
{
    if (Attached())
        PutFull(Code(inside ? DemoCommand::MouseEnter : DemoCommand::MouseLeave));
}

void DemoRecorder::RecordLoadingDone()
{
    if (Attached())
        PutFull(Code(DemoCommand::LoadingDone));
}

void DemoRecorder::RecordDisplayMode(bool windowed, int refreshRate)
{
    if (!Attached())
        return;
    PutFull(Code(DemoCommand::DisplayMode));
    stream->PutBool(windowed);
    // One byte holds the rate, which limits it to 0 to 255 in playback.
    stream->PutByte(uint8_t(refreshRate));
}

void DemoRecorder::RecordRegistryRead(bool ok, uint32_t type, const uint8_t* data, uint32_t size)
{
    if (!Attached())
        return;
    PutFull(Code(DemoCommand::RegistryRead));
    stream->PutBits(ok, 1);
    // A failed read is recorded as the single bit above, and ReplayRegistryRead stops after that
    // bit too.
    if (!ok)
        return;
    stream->PutInt32(int32_t(type));
    stream->PutInt32(int32_t(size));
    stream->PutBytes(data, size);
}

void DemoRecorder::RecordRegistryWrite(bool ok)
{
    if (!Attached())
        return;
    PutFull(Code(DemoCommand::RegistryWrite));
    stream->PutBits(ok, 1);
}

void DemoRecorder::RecordFileExists(bool exists)
{
    if (!Attached())
        return;
    PutFull(Code(DemoCommand::FileExists));
    stream->PutBits(exists, 1);
}

void DemoRecorder::RecordIdle()
{
    if (Attached())
        PutFull(Code(DemoCommand::Idle));
}

// ---------------------------------------------------------------------------
// Playback

bool DemoRecorder::ReadTiming()
{
    if (!Attached())
        return false;
    // A header is read once and held until a taker sets headerNeeded, so repeated calls while
    // waiting neither move the stream nor add the delta again.
    if (headerNeeded)
    {
        // The start is kept to tell whether the whole header was there. Up to 7 zero bits of
        // padding look like the beginning of a full header, but cannot fill its 10 bits, so
        // headerComplete becomes false.
        const int64_t start = stream->readBitPos;
        commandUpdate += int32_t(stream->GetBits(kDeltaBits, false));
        pendingCompact = stream->GetBits(1, false) == 1;
        const int codeBits = pendingCompact ? kCompactCodeBits : kFullCodeBits;
        pendingCode = stream->GetBits(codeBits, false);
        headerNeeded = false;
        // The zero bits that pad the stream's last byte hold no command.
        headerComplete = stream->readBitPos - start == kDeltaBits + 1 + codeBits &&
                         stream->readBitPos <= stream->bitSize;
    }
    return host->DemoUpdateCount() == commandUpdate;
}

bool DemoRecorder::AtEnd() const
{
    return stream == nullptr || stream->AtEnd() || (!headerNeeded && !headerComplete);
}

uint64_t DemoRecorder::BytesLeft() const
{
    const int64_t bits = stream->bitSize - stream->readBitPos;
    // Rounds down to whole bytes: 20 bits left give 2. A read position past the end gives 0.
    return bits > 0 ? uint64_t(bits) / 8 : 0;
}

void DemoRecorder::SkipBytes(uint64_t count)
{
    // The limit keeps an oversized length in the stream from moving the read position past the
    // end.
    stream->readBitPos += int64_t(std::min(count, BytesLeft())) * 8;
}

void DemoRecorder::TakeAnswerHeader(uint32_t expectedCode)
{
    // Past the end of the stream every answer reads as zeros.
    const bool pastEnd = AtEnd();
    // The result is ignored because an answer is taken when it is asked for, whatever its update.
    // A header that ReplayDueCommands already read is used as it stands. AtEnd is asked
    // beforehand, since reading the last header can itself bring the stream to its end.
    ReadTiming();
    headerNeeded = true;
    if (!pastEnd && (pendingCompact || pendingCode != expectedCode))
    {
        ++divergences;
        DebugOutput::Write("Demo playback diverged: command " + std::to_string(pendingCode) +
                           " where " + std::to_string(expectedCode) + " was asked for\r\n");
    }
}

bool DemoRecorder::ReplayRegistryRead(uint32_t& type, uint8_t* data, uint32_t& size)
{
    if (!Attached())
        return false;
    TakeAnswerHeader(Code(DemoCommand::RegistryRead));
    if (stream->GetBits(1, false) == 0)
        return false;
    const auto recordedType = uint32_t(stream->GetInt32());
    const auto sizeField = uint32_t(stream->GetInt32());
    // Cut to the bytes that remain, so a damaged length cannot ask for more than the stream holds.
    const uint64_t recordedSize = std::min<uint64_t>(sizeField, BytesLeft());
    if (recordedSize > size)
    {
        // The value is stepped over so that the next header is read where it begins; type and size
        // keep the caller's values.
        SkipBytes(recordedSize);
        return false;
    }
    type = recordedType;
    size = uint32_t(recordedSize);
    stream->GetBytes(data, size);
    return true;
}

bool DemoRecorder::ReplayRegistryWrite()
{
    if (!Attached())
        return false;
    TakeAnswerHeader(Code(DemoCommand::RegistryWrite));
    return stream->GetBits(1, false) == 1;
}

bool DemoRecorder::ReplayFileExists()
{
    if (!Attached())
        return false;
    TakeAnswerHeader(Code(DemoCommand::FileExists));
    return stream->GetBits(1, false) == 1;
}

void DemoRecorder::ReplayDisplayMode(bool& windowed, int& refreshRate)
{
    if (!Attached())
        return;
    TakeAnswerHeader(Code(DemoCommand::DisplayMode));
    windowed = stream->GetBool();
    refreshRate = stream->GetByte();
}

void DemoRecorder::SyncBuffer(Buffer& buffer, bool recording, bool playing)
{
    if (!Attached())
        return;
    // Playing is tested first, so it wins if both flags are set.
    if (playing)
    {
        TakeAnswerHeader(Code(DemoCommand::SyncData));
        const auto recordedCount = uint32_t(stream->GetInt32());
        const uint64_t count = std::min<uint64_t>(recordedCount, BytesLeft());
        buffer.Reset();
        for (uint64_t i = 0; i < count; ++i)
            buffer.PutByte(stream->GetByte());
    }
    else if (recording)
    {
        PutFull(Code(DemoCommand::SyncData));
        stream->PutInt32(int32_t(buffer.ByteLength()));
        stream->PutBytes(buffer.Data(), buffer.ByteLength());
    }
    buffer.Rewind();
}

void DemoRecorder::SyncString(std::string& text, bool recording, bool playing)
{
    if (!recording && !playing)
        return;
    // The value travels as the bytes of a Buffer. When playing, SyncBuffer replaces what is put
    // here, so the read at the end gives the recorded text.
    Buffer carrier;
    carrier.PutString(text);
    SyncBuffer(carrier, recording, playing);
    text = carrier.GetString();
}

void DemoRecorder::SyncBool(bool& flag, bool recording, bool playing)
{
    if (!recording && !playing)
        return;
    Buffer carrier;
    carrier.PutBool(flag);
    SyncBuffer(carrier, recording, playing);
    flag = carrier.GetBool();
}

void DemoRecorder::ReplayDueCommands()
{
    if (!Attached() || host->DemoShutdownStarted())
        return;
    for (;;)
    {
        if (AtEnd() && !endReported)
        {
            endReported = true;
            DebugOutput::Write("Demo playback reached the end of the recording at update " +
                               std::to_string(commandUpdate) + "\r\n");
        }
        // While the host's count equals commandUpdate, another command may be due and its header
        // is read. At update 100 a delta of 3 makes commandUpdate 103, and the next pass returns
        // here. The test is for equality, so the count must not run past a waiting command.
        if (host->DemoUpdateCount() != commandUpdate || AtEnd())
            return;
        if (!ReadTiming())
            continue;
        // Padding has a delta of 0 and so looks due; this keeps it from being performed as a
        // command.
        if (!headerComplete)
            return;
        // Marked taken before Perform, so that an answer asked for during the event starts at the
        // next header.
        headerNeeded = true;
        Perform();
        if (host->DemoShutdownStarted())
            return;
    }
}

// Reads the whole payload before it calls the host, so the stream already stands at the next
// header if the event leads to another read.
void DemoRecorder::Perform()
{
    DemoEvent event;
    if (pendingCompact)
    {
        if (pendingCode == kCompactMove)
        {
            // A step of -5 was stored as 59 in 6 bits, and the signed read gives -5 again.
            mouseX += Signed(stream->GetBits(kMoveBits, true));
            mouseY += Signed(stream->GetBits(kMoveBits, true));
            event.kind = Kind::MouseMove;
        }
        else
        {
            event.kind = Kind::MouseButton;
            event.flag = stream->GetBits(1, false) == 1;
            event.value = Signed(stream->GetBits(kClickBits, true));
        }
        // A button event gets the position that the earlier move commands built up.
        event.x = mouseX;
        event.y = mouseY;
        host->PerformDemoEvent(event);
        return;
    }
    switch (DemoCommand(pendingCode))
    {
    case DemoCommand::MousePosition:
        // Read unsigned, as 0 to 4095, and passed on as the same kind of event as a small step.
        mouseX = int(stream->GetBits(kPositionBits, false));
        mouseY = int(stream->GetBits(kPositionBits, false));
        event = {Kind::MouseMove, mouseX, mouseY};
        break;
    case DemoCommand::Activation:
        event.kind = Kind::Activation;
        event.flag = stream->GetBits(1, false) == 1;
        break;
    case DemoCommand::Minimised:
        event.kind = Kind::Minimised;
        event.flag = stream->GetBool();
        break;
    case DemoCommand::KeyDown:
    case DemoCommand::KeyUp:
        event.kind = DemoCommand(pendingCode) == DemoCommand::KeyDown ? Kind::KeyDown : Kind::KeyUp;
        event.value = int(stream->GetBits(8, false));
        break;
    case DemoCommand::Character:
        event.kind = Kind::Character;
        // The inner read runs first and takes the width bit.
        event.value = int(stream->GetBits(stream->GetBits(1, false) == 1 ? 16 : 8, false));
        break;
    case DemoCommand::LoadingDone:
        loadingDone = true;
        return;
    case DemoCommand::MouseWheel:
        event.kind = Kind::MouseWheel;
        event.value = Signed(stream->GetBits(8, true));
        break;
    case DemoCommand::DisplayMode:
        event.kind = Kind::DisplayMode;
        event.flag = stream->GetBool();
        event.value = stream->GetByte();
        break;
    // These are answers to calls, not events, so they have nothing to perform.
    case DemoCommand::RegistryRead:
    case DemoCommand::RegistryWrite:
    case DemoCommand::FileExists:
    case DemoCommand::TransferResult:
    case DemoCommand::SyncData:
        SkipUnaskedPayload();
        return;
    default:
    {
        const auto plain = std::find_if(std::begin(kPlainEvents), std::end(kPlainEvents),
                                        [this](const PlainEvent& entry)
                                        { return Code(entry.command) == pendingCode; });
        if (plain == std::end(kPlainEvents))
            return; // idle, and codes that are never written
        event.kind = plain->kind;
        break;
    }
    }
    host->PerformDemoEvent(event);
}

void DemoRecorder::SkipUnaskedPayload()
{
    // An answer nobody asked for: its payload is skipped so that the next header is read
    // where it begins.
    ++divergences;
    DebugOutput::Write("Demo playback diverged: command " + std::to_string(pendingCode) +
                       " was not asked for\r\n");
    // The widths must match the recording side: a skip one bit short would shift the headers that
    // follow.
    switch (DemoCommand(pendingCode))
    {
    case DemoCommand::RegistryRead:
        if (stream->GetBits(1, false) == 1)
        {
            stream->GetInt32();
            SkipBytes(uint32_t(stream->GetInt32()));
        }
        break;
    case DemoCommand::TransferResult:
        stream->GetInt32();
        stream->GetByte();
        // The length is a signed 16-bit number, and a negative one skips nothing.
        SkipBytes(uint64_t(std::max<int16_t>(int16_t(stream->GetInt16()), 0)));
        break;
    case DemoCommand::SyncData:
        SkipBytes(uint32_t(stream->GetInt32()));
        break;
    default:
        // RegistryWrite and FileExists carry just their result bit.
        stream->GetBits(1, false);
        break;
    }
}

// ---------------------------------------------------------------------------
// Files

bool DemoRecorder::LoadDemoFile(const std::string& path, uint32_t& seed, std::string& error)
{
    if (!Attached())
        return false;
    DemoFile file;
    // On failure the seed, markers, length and stream keep what they had.
    if (!file.Read(path, host->DemoProductVersion(), error))
        return false;
    seed = file.seed;
    markers = std::move(file.markers);
    demoLength = int(file.runLength);
    // commandUpdate and the pending header are not reset here, so loading belongs before the first
    // ReadTiming.
    stream->Assign(file.stream.data(), file.stream.size());
    stream->Rewind();
    return true;
}

bool DemoRecorder::WriteDemoFile(const std::string& path)
{
    if (!Attached())
        return false;
    DemoFile file;
    file.seed = host->DemoRandomSeed();
    file.productVersion = host->DemoProductVersion();
    file.markers = markers;
    file.runLength = uint32_t(host->DemoUpdateCount());
    // A copy of the whole bytes, which leaves the live stream as it is.
    file.stream.assign(stream->data.begin(), stream->data.begin() + stream->ByteLength());
    return file.Write(path);
}

int DemoRecorder::FindNumberedDemo(const std::string& folder, const std::string& base, int keep,
                                   bool allowDelete)
{
    return DemoFile::FindNumbered(folder, base, keep, allowDelete);
}

bool DemoRecorder::WriteDemoFileAfterCrash(const std::string& path, const Buffer& recorded)
{
    if (host == nullptr)
        return false;
    Platform::CrashFile file(path.c_str(), 0600); // private, as every demo
    if (!file.IsOpen())
        return false;
    CrashFileSink sink(file);
    DemoFile::EncodeHead(sink, host->DemoRandomSeed(), host->DemoProductVersion(), markers,
                         uint32_t(host->DemoUpdateCount()));
    // The stream's whole bytes, then its last bits with one idle command at this update.
    const size_t whole = size_t(recorded.bitSize / 8);
    // With a bitSize of 83, ten bytes are written as they stand and the low 3 bits of the eleventh
    // start the bit run, so the idle command follows the last recorded bit directly.
    const int rest = int(recorded.bitSize % 8);
    sink.Bytes(recorded.Data(), whole);
    // With no bits left over, data[whole] could lie past the end, so it is not read.
    sink.StartBits(rest > 0 ? recorded.data[whole] : 0, rest);
    // The returned update is dropped, which leaves commandUpdate unchanged.
    PutTiming(sink, commandUpdate, host->DemoUpdateCount());
    sink.PutBits(0, 1);
    sink.PutBits(Code(DemoCommand::Idle), kFullCodeBits);
    // Finish comes first because it writes out what the sink still holds.
    return sink.Finish() && file.Close();
}

} // namespace Vorn
