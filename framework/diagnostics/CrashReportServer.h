#pragma once

#include <string>

namespace Vorn
{

// The report server a crash report may be sent to: a host name or dotted numeric
// address, optionally followed by ":" and a port. Empty by default, and then no
// upload is offered. Only a setting the user writes sets it.
class CrashReportServer
{
public:
    static const std::string& Get() { return address; }
    // Keeps the address when it has the host[:port] form; anything else (a line
    // break, a scheme, a path, a character no host name holds, a port outside
    // 1..65535) is refused and leaves the setting empty.
    static bool Set(const std::string& text);
    static bool IsValid(const std::string& text);

private:
    static inline std::string address;
};

} // namespace Vorn
