/*
 * Turns the gathered facts of a crash into the report's text. Compose clears the buffer and then
 * writes the exception, the module, the stack rows, the registers, the system information and the
 * application's text, in that order. Everything goes straight into the caller's FixedText, and
 * names and paths are passed on as pointers into existing text, so no string is built on the way.
 * ComposeTitle fills a buffer of its own with the same logical address form.
 */
#include "framework/diagnostics/CrashReportText.h"

#include "framework/diagnostics/FixedText.h"
#include "platform/crash/SystemVersion.h"

namespace Vorn
{

namespace
{

constexpr char kReportLineEnd[] = "\r\n";
// Sixteen hexadecimal digits hold a full 64-bit value, so addresses of any size line up in
// columns.
constexpr int kAddressDigits = 16;

void AppendAddress(FixedText& text, uint64_t value)
{
    text.AppendHex(value, kAddressDigits);
}

} // namespace

// The last row is the end mark, not a name: new rows go before it, and the array size in the class
// changes with them. Order matters only if a code appears twice, as the first match wins.
const CrashReportText::ExceptionName CrashReportText::ExceptionNames[30] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
    {0xFFFFFFFF, ""},
};

// The end mark is tested before the comparison, so 0xFFFFFFFF itself gives null like any unknown
// code.
const char* CrashReportText::FindExceptionName(uint32_t code)
{
    for (const ExceptionName* row = ExceptionNames; row->code != 0xFFFFFFFF; ++row)
    {
        if (row->code == code)
            return row->name;
    }
    return nullptr;
}

// The result points into path and lives only as long as it does. "a/b\c.dll" gives "c.dll"; a path
// ending in a separator gives an empty string. path must not be null.
const char* CrashReportText::GetFileNamePart(const char* path)
{
    const char* part = path;
    for (const char* c = path; *c; ++c)
    {
        if (*c == '/' || *c == '\\')
            part = c + 1;
    }
    return part;
}

void CrashReportText::Compose(const CrashFacts& facts, FixedText& report)
{
    report.Clear();
    AppendExceptionLine(facts, report);
    report.Append("Module: ");
    report.Append(GetFileNamePart(facts.modulePath));
    report.Append(kReportLineEnd);
    report.Append("Logical Address: ");
    AppendLogicalAddress(facts.section, facts.offset, report);
    report.Append(kReportLineEnd);
    report.Append(kReportLineEnd);

    // With a rowCount of 0 the rows pointer is not touched and may stay null.
    for (int i = 0; i < facts.rowCount; ++i)
        AppendRow(facts.rows[i], report);
    // Written after the rows, since those gathered before the walk stopped are still reported.
    if (facts.walkError != 0)
    {
        report.Append("StackWalk failed (error ");
        report.AppendDecimal(facts.walkError);
        report.Append(")\r\n");
    }
    report.Append(kReportLineEnd);

    AppendRegisters(facts.registers, report);
    report.Append(facts.systemInfo);
    // Tests the first character, so the text may be empty but not null. An empty one also leaves
    // out the line end that sets it apart.
    if (facts.applicationText[0] != '\0')
    {
        report.Append(kReportLineEnd);
        report.Append(facts.applicationText);
    }
}

void CrashReportText::ComposeTitle(uint32_t section, uint32_t offset, FixedText& title)
{
    title.Clear();
    title.Append("Exception at ");
    AppendLogicalAddress(section, offset, title);
}

// Appends without clearing, unlike the other two composing functions, and ends its own line.
void CrashReportText::ComposeSystemInfo(FixedText& text)
{
    const Platform::SystemVersion version = Platform::SystemVersion::Current();
    text.Append("Windows Ver: ");
    text.Append(version.ntFamily ? "NT " : "9x ");
    text.AppendDecimal(version.major);
    text.AppendChar('.');
    text.AppendDecimal(version.minor);
    text.AppendChar(' ');
    text.Append(version.extra);
    text.Append(" Build ");
    text.AppendDecimal(version.build);
    text.Append(kReportLineEnd);
}

void CrashReportText::AppendExceptionLine(const CrashFacts& facts, FixedText& report)
{
    // Both branches leave the bracket open after "0x"; the shared lines below write the code and
    // close it.
    if (const char* name = FindExceptionName(facts.code))
    {
        report.Append("Exception: ");
        report.Append(name);
        report.Append(" (code 0x");
    }
    else
        report.Append("Unknown exception: (code 0x");
    report.AppendHex(facts.code, 0, false);
    report.Append(") at address ");
    AppendAddress(report, facts.address);
    report.Append(" in thread ");
    report.AppendHex(facts.threadId);
    report.Append(kReportLineEnd);
}

// A FramePointer row is a single line with pc before frame. The other two kinds put frame before
// pc and add a parameter line and a blank line; they differ only in how they name the place:
// symbol plus displacement, or logical address plus module file.
void CrashReportText::AppendRow(const CrashStackRow& row, FixedText& report)
{
    if (row.kind == CrashStackRow::Kind::FramePointer)
    {
        AppendAddress(report, row.pc);
        report.Append("  ");
        AppendAddress(report, row.frame);
        report.Append("  ");
        AppendLogicalAddress(row.section, row.offset, report);
        report.AppendChar(' ');
        report.Append(GetFileNamePart(row.modulePath));
        report.Append(kReportLineEnd);
        return;
    }
    AppendAddress(report, row.frame);
    report.AppendChar(' ');
    AppendAddress(report, row.pc);
    report.AppendChar(' ');
    if (row.kind == CrashStackRow::Kind::Symbol)
    {
        report.Append(row.symbol);
        report.AppendChar('+');
        report.AppendHex(row.displacement);
    }
    else
    {
        AppendLogicalAddress(row.section, row.offset, report);
        report.AppendChar(' ');
        report.Append(GetFileNamePart(row.modulePath));
    }
    report.Append(kReportLineEnd);
    report.Append("Params:");
    // All four values are written, including those left at 0.
    for (uint64_t param : row.params)
    {
        report.AppendChar(' ');
        AppendAddress(report, param);
    }
    report.Append(kReportLineEnd);
    report.Append(kReportLineEnd);
}

// The labels carry their own leading spaces, so the first in each line has none and the values
// need no separator. General registers and flags take 16 digits, segment registers 4, as they are
// 16 bits wide.
void CrashReportText::AppendRegisters(const Platform::CpuRegisters& r, FixedText& report)
{
    const struct
    {
        const char* name;
        uint64_t value;
    } general[] = {{"RAX:", r.rax},  {" RBX:", r.rbx}, {" RCX:", r.rcx},
                   {" RDX:", r.rdx}, {" RSI:", r.rsi}, {" RDI:", r.rdi}};
    for (const auto& entry : general)
    {
        report.Append(entry.name);
        AppendAddress(report, entry.value);
    }
    report.Append(kReportLineEnd);
    report.Append("RIP:");
    AppendAddress(report, r.rip);
    report.Append(" RSP:");
    AppendAddress(report, r.rsp);
    report.Append("  RBP:");
    AppendAddress(report, r.rbp);
    report.Append(kReportLineEnd);
    const struct
    {
        const char* name;
        uint16_t value;
    } segments[] = {{"CS:", r.cs},  {" SS:", r.ss}, {" DS:", r.ds},
                    {" ES:", r.es}, {" FS:", r.fs}, {" GS:", r.gs}};
    for (const auto& entry : segments)
    {
        report.Append(entry.name);
        report.AppendHex(entry.value, 4);
    }
    report.Append(kReportLineEnd);
    report.Append("Flags:");
    AppendAddress(report, r.flags);
    report.Append(kReportLineEnd);
    report.Append(kReportLineEnd);
}

// Section 1 with offset 0x2A0 reads "0001:000002A0".
void CrashReportText::AppendLogicalAddress(uint32_t section, uint32_t offset, FixedText& text)
{
    text.AppendHex(section, 4);
    text.AppendChar(':');
    text.AppendHex(offset, 8);
}

} // namespace Vorn
