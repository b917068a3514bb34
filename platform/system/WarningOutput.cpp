#include "platform/system/WarningOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

std::mutex gSinkLock;
WarningOutput::Sink gSink;
std::set<std::string> gToldFiles;

// How the bytes at text[at] show on one terminal line: tabs and line ends as "\t", "\r" and
// "\n", other control characters (C0, DEL and, in UTF-8, C1) by their code, so that no text
// read from a file can break the line or act on the terminal. Writes at most 7 characters and
// their end to shown; returns how many bytes of the text they stand for.
size_t ShowByte(const char* text, size_t at, size_t size, char (&shown)[8])
{
    static const char kHex[] = "0123456789ABCDEF";
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const unsigned char next = at + 1 < size ? static_cast<unsigned char>(text[at + 1]) : 0;
    const auto escape = [&shown](const char* prefix, unsigned char code)
    {
        size_t n = 0;
        for (; *prefix; ++prefix)
            shown[n++] = *prefix;
        shown[n++] = kHex[code >> 4];
        shown[n++] = kHex[code & 0xF];
        shown[n] = '\0';
    };
    if (c == '\t' || c == '\r' || c == '\n')
    {
        shown[0] = '\\';
        shown[1] = c == '\t' ? 't' : c == '\r' ? 'r' : 'n';
        shown[2] = '\0';
        return 1;
    }
    if (c < 0x20 || c == 0x7F)
    {
        escape("\\x", c);
        return 1;
    }
    if (c == 0xC2 && next >= 0x80 && next <= 0x9F)
    {
        escape("\\u00", next);
        return 2;
    }
    shown[0] = static_cast<char>(c);
    shown[1] = '\0';
    return 1;
}

std::string OneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    char shown[8];
    for (size_t at = 0; at < text.size();)
    {
        at += ShowByte(text.data(), at, text.size(), shown);
        line += shown;
    }
    return line;
}

void WriteLocked(const std::string& text)
{
    const std::string line = OneLine(text);
    if (gSink)
    {
        gSink(line);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
    std::fflush(stderr);
}

} // namespace

void WarningOutput::Write(const std::string& line)
{
    std::lock_guard guard(gSinkLock);
    WriteLocked(line);
}

void WarningOutput::WriteOncePerFile(const std::string& file, const std::string& why)
{
    std::lock_guard guard(gSinkLock);
    if (gToldFiles.insert(file).second)
        WriteLocked(file + ": " + why);
}

void WarningOutput::MarkTold(const std::string& file)
{
    std::lock_guard guard(gSinkLock);
    gToldFiles.insert(file);
}

void WarningOutput::WriteFromFaultHandler(const char* text)
{
    static char line[1024];
    size_t used = 0;
    const auto append = [&](const char* part)
    {
        for (; *part && used + 1 < sizeof line; ++part)
            line[used++] = *part;
    };
    append(program_invocation_short_name);
    append(": ");
    const size_t size = std::strlen(text);
    char shown[8];
    for (size_t at = 0; at < size && used + 1 < sizeof line;)
    {
        at += ShowByte(text, at, size, shown);
        append(shown);
    }
    line[used++] = '\n'; // append leaves room for it
    for (size_t written = 0; written < used;)
    {
        const ssize_t count = write(STDERR_FILENO, line + written, used - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += size_t(count);
    }
}

WarningOutput::Sink WarningOutput::SetSink(Sink sink)
{
    std::lock_guard guard(gSinkLock);
    Sink previous = std::move(gSink);
    gSink = std::move(sink);
    gToldFiles.clear();
    return previous;
}

} // namespace Vorn::Platform
