/*
 * Builds the bytes of a crash report upload as one string, headers and multipart body together,
 * without sending anything. BuildRequest puts the body together first, mostly through AppendPart,
 * because the Content-Length header needs its final size. The same boundary text must appear in
 * the Content-Type header and before each part.
 */
#include "framework/diagnostics/CrashUpload.h"

#include "framework/diagnostics/HTTPTransfer.h"
#include "platform/system/FileSystem.h"

#include <algorithm>

namespace Vorn
{

namespace
{

constexpr char kFormLineEnd[] = "\r\n";

} // namespace

std::string CrashUpload::HostHeader(const std::string& server)
{
    HTTPTransfer::Url url;
    HTTPTransfer::SplitUrl(server, url);
    const size_t hostStart = server.find("//") == std::string::npos ? 0 : server.find("//") + 2;
    // SplitUrl fills in port 80 when none is named, so the text itself is searched, starting after
    // the "//" to pass over the scheme's colon. "host:8080/a" gives "host:8080" and "host/a" gives
    // "host".
    const bool namesPort = server.find(':', hostStart) != std::string::npos;
    return namesPort ? url.host + ":" + std::to_string(url.port) : url.host;
}

void CrashUpload::AppendPart(std::string& body, const std::string& name, const std::string& value)
{
    body += std::string("--") + kBoundary + kFormLineEnd;
    body += "Content-Disposition: form-data; name=\"" + name + "\"" + kFormLineEnd;
    // The empty line ends the part's headers; what follows is its value.
    body += kFormLineEnd;
    body += value + kFormLineEnd;
}

std::string CrashUpload::BuildRequest(const CrashUploadContent& content)
{
    std::string body;
    for (const auto& [name, value] : content.fields)
        AppendPart(body, name, value);
    AppendPart(body, "prod", content.productName);
    AppendPart(body, "version", content.productVersion);
    AppendPart(body, "usertext", content.comment.substr(0, kMaxCommentLength));
    AppendPart(body, "errortitle", content.title);
    AppendPart(body, "errortext", content.report);
    // An attachment that could not be read still gets its part, with no bytes in it.
    if (content.hasAttachment)
    {
        body += std::string("--") + kBoundary + kFormLineEnd;
        body += std::string("Content-Disposition: form-data; name=\"demofile\"; "
                            "filename=\"dunmir.dmo\"") +
                kFormLineEnd;
        body += std::string("Content-Type: application/octet-stream") + kFormLineEnd;
        body += kFormLineEnd;
        body += content.attachment + kFormLineEnd;
    }
    // The extra "--" after the boundary marks the end of the whole form.
    body += std::string("--") + kBoundary + "--" + kFormLineEnd;

    std::string request;
    request += std::string("POST /morrel_error.php HTTP/1.1") + kFormLineEnd;
    request +=
        std::string("Content-Type: multipart/form-data; boundary=") + kBoundary + kFormLineEnd;
    request += std::string("User-Agent: Mozilla/4.0 (compatible; dunmir)") + kFormLineEnd;
    request += "Host: " + HostHeader(content.server) + kFormLineEnd;
    request += "Content-Length: " + std::to_string(body.size()) + kFormLineEnd;
    request += std::string("Connection: close") + kFormLineEnd;
    request += kFormLineEnd;
    return request + body;
}

std::string CrashUpload::ReadAttachment(const std::string& path)
{
    // Never read through a link put in the file's place.
    return Platform::ReadFileNoFollow(path, kMaxAttachmentBytes);
}

} // namespace Vorn
