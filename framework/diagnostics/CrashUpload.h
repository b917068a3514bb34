#pragma once

#include <map>
#include <string>

namespace Vorn
{

// What a crash report upload posts.
struct CrashUploadContent
{
    // The report server setting; the Host header is host[:port] from it.
    std::string server;
    // Form fields the application added; sent first, in byte order of their names.
    std::map<std::string, std::string> fields;
    std::string productName;
    std::string productVersion;
    std::string comment;
    std::string title;
    std::string report;
    bool hasAttachment = false;
    std::string attachmentPath;
    // The attached file's bytes, read afresh for each attempt (empty when it could not
    // be read).
    std::string attachment;
};

// The crash report upload: one HTTP/1.1 POST of a multipart form to the report
// server's error path.
class CrashUpload
{
public:
    static constexpr const char* kBoundary = "---------------------------7d3e1f30eec";
    // The most bytes of an attached file that are sent.
    static constexpr size_t kMaxAttachmentBytes = 8 * 1024 * 1024;
    // The most characters of the player's comment that are sent.
    static constexpr size_t kMaxCommentLength = 8191;

    static std::string BuildRequest(const CrashUploadContent& content);
    // "host" or "host:port", as the server setting names them.
    static std::string HostHeader(const std::string& server);
    // The file's bytes, at most kMaxAttachmentBytes; empty when it cannot be read.
    static std::string ReadAttachment(const std::string& path);

private:
    static void AppendPart(std::string& body, const std::string& name, const std::string& value);
};

} // namespace Vorn
