#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Vorn
{

// The response side of the HTTP client: bytes as they arrive, parsed one pass at a
// time (one header line, one chunk-size line or one piece of the body per pass).
// Interim 1xx responses are passed over; the first final status decides the result.
// Nothing past the bytes that arrived is ever read, and the bytes held are capped.
class HttpResponseParser
{
public:
    // The most bytes of a response that are kept; what comes after is not read.
    static constexpr size_t kMaxResponseBytes = 64 * 1024;

    enum class StatusKind
    {
        None,     // no final status line in this pass (or a 2xx one)
        NotFound, // 404
        Other,    // any other status than 2xx and 404
    };

    struct PassResult
    {
        StatusKind status = StatusKind::None;
        bool complete = false; // the body ended by its own framing
    };

    // Adds received bytes; those beyond the cap are dropped.
    void Append(const char* data, size_t size);
    // The cap is reached: no more bytes can be taken.
    bool Full() const { return received.size() >= kMaxResponseBytes; }
    // Whether the last pass consumed nothing; also true before the first one. More
    // bytes are needed before the next pass.
    bool NeedsData() const { return position == passStart; }
    PassResult ParsePass();

    // The body so far, without chunk framing.
    const std::string& Content() const { return content; }
    // The value of the last "Content-Length: " header; 0 when none came.
    int ContentLength() const { return contentLength; }

private:
    void ParseHeaderLine(const std::string& line, PassResult& result);
    bool ParseChunked();
    bool ParseDelimited();
    size_t Available() const { return position < received.size() ? received.size() - position : 0; }
    void TakeBody(size_t count);

    std::string received;
    std::string content;
    size_t position = 0;
    size_t passStart = 0;
    bool headersDone = false;
    bool interimResponse = false;
    bool chunked = false;
    int64_t chunkLeft = 0;
    int64_t lengthLeft = 0;
    int contentLength = 0;
};

} // namespace Vorn
