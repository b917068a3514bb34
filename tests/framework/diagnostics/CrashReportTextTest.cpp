/*
 * Checks how crash data becomes text and how the stack walk behind it ends. Hand-filled facts go
 * through CrashReportText::Compose into a fixed buffer, and the whole result is compared, so
 * spacing, padding and line ends are pinned along with the values. Smaller cases look at exception
 * names, file name parts and the cutting of text that does not fit. The frame pointer walk reads
 * from gMemory, a global map of fake stack words that has to be filled before the walk starts,
 * because the reader callback gets nothing but an address, a target and a size.
 */
#include "framework/diagnostics/CrashReportText.h"
#include "framework/diagnostics/CrashStack.h"
#include "framework/diagnostics/FixedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace Vorn
{
namespace
{

// The values differ from one another, so two registers swapped in the text would show. DS, ES, FS
// and GS are not set here, yet kRegisterLines expects 0000 for them, so the struct has to start
// them at zero.
Platform::CpuRegisters SomeRegisters()
{
    Platform::CpuRegisters r;
    r.rax = 1;
    r.rbx = 2;
    r.rcx = 3;
    r.rdx = 4;
    r.rsi = 5;
    r.rdi = 6;
    r.rip = 0x401234;
    r.rsp = 0x7FFF0000;
    r.rbp = 0x7FFF0040;
    r.flags = 0x246;
    r.cs = 0x33;
    r.ss = 0x2B;
    return r;
}

// General registers take 16 hex digits and segments 4. The two spaces before RBP and the blank
// line at the end are part of the expected layout.
const char* const kRegisterLines =
    "RAX:0000000000000001 RBX:0000000000000002 RCX:0000000000000003 RDX:0000000000000004 "
    "RSI:0000000000000005 RDI:0000000000000006\r\n"
    "RIP:0000000000401234 RSP:000000007FFF0000  RBP:000000007FFF0040\r\n"
    "CS:0033 SS:002B DS:0000 ES:0000 FS:0000 GS:0000\r\n"
    "Flags:0000000000000246\r\n"
    "\r\n";

TEST(CrashReportTextTest, ComposesTheReportLineByLine)
{
    // A Symbol row ends in name+displacement and an Address row in section:offset and file name.
    // Just params[0] of the first row is set; the zeros expected for the other parameters come
    // from the row's defaults.
    CrashStackRow rows[2];
    rows[0].kind = CrashStackRow::Kind::Symbol;
    rows[0].frame = 0x7FFF0010;
    rows[0].pc = 0x401234;
    rows[0].symbol = "_ZN4Vorn3RunEv";
    // Printed in hex without prefix or padding, so 0x34 becomes "+34". The symbol before it is
    // printed as given, still mangled.
    rows[0].displacement = 0x34;
    rows[0].params[0] = 0xA;
    rows[1].kind = CrashStackRow::Kind::Address;
    rows[1].frame = 0x7FFF0050;
    rows[1].pc = 0x7F0000001000;
    rows[1].modulePath = "/lib/x86_64-linux-gnu/libc.so.6";
    rows[1].section = 2;
    rows[1].offset = 0x1000;

    CrashFacts facts;
    facts.code = 0xC0000005;
    facts.address = 0x401234;
    facts.threadId = 0x1F2E;
    // Module paths are cut to their last part: this one is expected as "tavik" and the library
    // above as "libc.so.6".
    facts.modulePath = "/usr/games/tavik";
    facts.section = 1;
    facts.offset = 0x1234;
    facts.rows = rows;
    facts.rowCount = 2;
    facts.registers = SomeRegisters();
    // This text brings its own line end. Compose adds a blank line after it when application text
    // follows; the next test has no such text and its report stops right here.
    facts.systemInfo = "Windows Ver: NT 6.1 Linux 6.1.0 Build 0\r\n";
    facts.applicationText = "Product: Tavik\r\n";

    FixedTextBuffer<4096> report;
    CrashReportText::Compose(facts, report);
    const std::string expected =
        std::string("Exception: Access Violation (code 0xc0000005) at address 0000000000401234 "
                    "in thread 1F2E\r\n"
                    "Module: tavik\r\n"
                    "Logical Address: 0001:00001234\r\n"
                    "\r\n"
                    "000000007FFF0010 0000000000401234 _ZN4Vorn3RunEv+34\r\n"
                    "Params: 000000000000000A 0000000000000000 0000000000000000 "
                    "0000000000000000\r\n"
                    "\r\n"
                    "000000007FFF0050 00007F0000001000 0002:00001000 libc.so.6\r\n"
                    "Params: 0000000000000000 0000000000000000 0000000000000000 "
                    "0000000000000000\r\n"
                    "\r\n"
                    "\r\n") +
        kRegisterLines +
        "Windows Ver: NT 6.1 Linux 6.1.0 Build 0\r\n"
        "\r\n"
        "Product: Tavik\r\n";
    EXPECT_EQ(std::string(report.Data()), expected);
}

TEST(CrashReportTextTest, UnknownCodesFramePointerRowsAndAFailedWalk)
{
    CrashStackRow row;
    row.kind = CrashStackRow::Kind::FramePointer;
    // A FramePointer row has a layout of its own: two spaces between the columns, no Params line,
    // and a space before the module name that stays even when the name is empty.
    row.pc = 0;
    row.frame = 0x7FFF0040;

    CrashFacts facts;
    // A code without a name switches the line to "Unknown exception:". The address is left unset
    // and is expected as 16 zeros.
    facts.code = 0xE06D7363;
    facts.threadId = 0xA;
    facts.rows = &row;
    facts.rowCount = 1;
    // A nonzero walk error adds its line after the rows that were found, so a partial stack is
    // still printed.
    facts.walkError = 3;
    facts.registers = SomeRegisters();
    facts.systemInfo = "Windows Ver: NT 6.1  Build 0\r\n";

    FixedTextBuffer<4096> report;
    CrashReportText::Compose(facts, report);
    const std::string expected =
        std::string(
            "Unknown exception: (code 0xe06d7363) at address 0000000000000000 in thread A\r\n"
            "Module: \r\n"
            "Logical Address: 0000:00000000\r\n"
            "\r\n"
            "0000000000000000  000000007FFF0040  0000:00000000 \r\n"
            "StackWalk failed (error 3)\r\n"
            "\r\n") +
        kRegisterLines + "Windows Ver: NT 6.1  Build 0\r\n";
    EXPECT_EQ(std::string(report.Data()), expected);

    FixedTextBuffer<64> title;
    CrashReportText::ComposeTitle(0, 0, title);
    EXPECT_STREQ(title.Data(), "Exception at 0000:00000000");
}

TEST(CrashReportTextTest, ExceptionNamesAndFileNameParts)
{
    // Zero is a code with a name of its own. A code without a name gives a null pointer, not an
    // empty string, so callers have to check before they print it.
    EXPECT_STREQ(CrashReportText::FindExceptionName(0xC00000FD), "Stack Overflow");
    EXPECT_STREQ(CrashReportText::FindExceptionName(0x00000000), "Wait 0");
    EXPECT_EQ(CrashReportText::FindExceptionName(0xFFFFFFFF), nullptr);
    EXPECT_EQ(CrashReportText::FindExceptionName(0x40000015), nullptr);

    // Both slash kinds separate, and the last one of either kind decides. A path that ends in a
    // slash has an empty file name.
    const std::pair<const char*, const char*> paths[] = {
        {"C:\\Games\\a/b.dll", "b.dll"},
        {"C:/x\\y.dll", "y.dll"},
        {"plain", "plain"},
        {"/usr/lib/", ""},
        {"", ""},
    };
    for (const auto& [path, part] : paths)
        EXPECT_STREQ(CrashReportText::GetFileNamePart(path), part) << path;
}

TEST(CrashReportTextTest, FixedTextCutsWhatDoesNotFit)
{
    // The capacity includes the terminating zero, so 7 characters fit. "abc" and 0xBEEF in six
    // digits would make "abc00BEEF"; the last two digits are dropped and the text stays
    // terminated.
    FixedTextBuffer<8> text;
    text.Append("abc");
    text.AppendHex(0xBEEF, 6);
    EXPECT_STREQ(text.Data(), "abc00BE");
    text.Clear();
    // The width counts digits and not the sign: -42 at width 3 gives "-042".
    text.AppendDecimal(-42, 3);
    EXPECT_STREQ(text.Data(), "-042");
}

// A fake stack: 16-byte frames (the caller's frame, the return address).
std::map<uint64_t, uint64_t> gMemory;

// Copies in steps of 8 bytes, and each step needs its own key in the map. It fails at the first
// gap, even when earlier words have already been copied to out.
bool ReadFake(uint64_t address, void* out, size_t size)
{
    for (size_t i = 0; i < size; i += 8)
    {
        const auto found = gMemory.find(address + i);
        if (found == gMemory.end())
            return false;
        std::memcpy(static_cast<char*>(out) + i, &found->second, 8);
    }
    return true;
}

struct ChainCase
{
    const char* name;
    std::map<uint64_t, uint64_t> memory;
    uint64_t frame;
    int rows;
};

TEST(CrashStackTest, FramePointerWalkEndsAtTheFirstBadFrame)
{
    // In the first case 0x1000 leads to 0x1100 and then to 0x1200, whose next frame 0x1100 lies
    // lower, so the walk stops with three rows and 0xA4 is not reported. The last two cases have a
    // readable return address 0xA2 but a bad next frame: a caller's row is added only when its
    // frame is aligned and readable too. The starting row is kept even if its own frame is bad.
    const ChainCase cases[] = {
        {"climbs until a frame is not above the last",
         {{0x1000, 0x1100},
          {0x1008, 0xA2},
          {0x1100, 0x1200},
          {0x1108, 0xA3},
          {0x1200, 0x1100},
          {0x1208, 0xA4}},
         0x1000,
         3},
        {"a frame that is not aligned", {{0x1004, 0x1100}}, 0x1004, 1},
        {"a frame that cannot be read", {}, 0x1000, 1},
        {"a next frame that is not aligned", {{0x1000, 0x1101}, {0x1008, 0xA2}}, 0x1000, 1},
        {"a next frame that cannot be read", {{0x1000, 0x1100}, {0x1008, 0xA2}}, 0x1000, 1},
    };
    for (const ChainCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        gMemory = test.memory;
        CrashStackRow rows[8];
        const int count = CrashStack::WalkFramePointers(0xA1, test.frame, rows, 8, ReadFake);
        // Has to stop the test on a mismatch, because the loop below uses count as its bound into
        // rows.
        ASSERT_EQ(count, test.rows);
        EXPECT_EQ(rows[0].pc, 0xA1u);
        EXPECT_EQ(rows[0].frame, test.frame);
        // The fake return addresses run on from the starting pc, so row 2 must hold 0xA1 + 2 =
        // 0xA3.
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(rows[i].pc, 0xA1u + unsigned(i));
        EXPECT_EQ(rows[0].kind, CrashStackRow::Kind::FramePointer);
    }
}

} // namespace
} // namespace Vorn
