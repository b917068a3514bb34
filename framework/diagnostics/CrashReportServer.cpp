/*
 * Accepts a report server setting only when the whole text is a bare host with an optional port.
 */
#include "framework/diagnostics/CrashReportServer.h"

#include <algorithm>

namespace Vorn
{

namespace
{

bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

bool IsPort(const std::string& text)
{
    // At most five digits keep std::stoi within int; 65536 passes here and fails the range test.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int port = std::stoi(text);
    return port >= 1 && port <= 65535;
}

} // namespace

bool CrashReportServer::IsValid(const std::string& text)
{
    // Without a colon the host is the whole text; a second colon falls into the port and fails
    // there.
    const size_t colon = text.find(':');
    const std::string host = text.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter))
        return false;
    return colon == std::string::npos || IsPort(text.substr(colon + 1));
}

bool CrashReportServer::Set(const std::string& text)
{
    const bool valid = IsValid(text);
    address = valid ? text : std::string();
    return valid;
}

} // namespace Vorn
