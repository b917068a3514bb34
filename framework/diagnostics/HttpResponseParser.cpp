/*
 * Parses an HTTP response piece by piece as its bytes arrive. Append adds to received, and each
 * ParsePass handles one header line or one stretch of body from position onward, so the caller
 * repeats passes until one is complete or no data is left. The headers choose the body's form, and
 * chunked wins over a content length.
 */
#include "framework/diagnostics/HttpResponseParser.h"

#include "framework/core/Strings.h"
#include "framework/diagnostics/LeadingDecimal.h"

#include <algorithm>

namespace Vorn
{

namespace
{

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

const std::string kStatusPrefix = "HTTP/1.";
const std::string kTransferEncoding = "Transfer-Encoding: ";
const std::string kContentLength = "Content-Length: ";

} // namespace

void HttpResponseParser::Append(const char* data, size_t size)
{
    // Cutting to the room left keeps received within kMaxResponseBytes, so the subtraction cannot
    // wrap around.
    received.append(data, std::min(size, kMaxResponseBytes - received.size()));
}

HttpResponseParser::PassResult HttpResponseParser::ParsePass()
{
    passStart = position;
    PassResult result;
    if (!headersDone)
    {
        const size_t end = received.find("\r\n", position);
        // Half a line leaves position where it was, and a later pass reads the line again from its
        // start.
        if (end == std::string::npos)
            return result;
        const std::string line = received.substr(position, end - position);
        position = end + 2;
        ParseHeaderLine(line, result);
    }
    else if (chunked)
        result.complete = ParseChunked();
    else
        result.complete = ParseDelimited();
    return result;
}

void HttpResponseParser::ParseHeaderLine(const std::string& line, PassResult& result)
{
    if (StartsWith(line, kStatusPrefix))
    {
        // "HTTP/1.1 " takes 9 characters, so the code is the 3 after it. A line too short to hold
        // one counts as Other.
        const std::string status = line.size() > 9 ? line.substr(9, 3) : std::string();
        interimResponse = status.size() == 3 && status[0] == '1';
        const bool success = status.size() == 3 && status[0] == '2';
        if (status == "404")
            result.status = StatusKind::NotFound;
        else if (!interimResponse && !success)
            result.status = StatusKind::Other;
    }
    if (StartsWith(line, kTransferEncoding) && line.substr(kTransferEncoding.size()) != "identity")
        chunked = true;
    if (StartsWith(line, kContentLength))
    {
        contentLength = LeadingDecimal(line, kContentLength.size());
        lengthLeft = contentLength;
    }
    if (line.empty())
    {
        // The empty line after an interim response ends only that response's headers.
        headersDone = !interimResponse;
        interimResponse = false;
    }
}

bool HttpResponseParser::ParseChunked()
{
    if (chunkLeft == 0)
    {
        const size_t end = received.find("\r\n", position);
        if (end == std::string::npos)
            return false;
        int size = 0;
        // The sender writes the size in bare hexadecimal digits: "1A" becomes "0x1A", 26 bytes.
        const std::string text = "0x" + TrimString(received.substr(position, end - position));
        // A size that does not parse (a chunk extension), 0 or negative ends the body.
        if (!ParseInt(text, size) || size <= 0)
            return true;
        chunkLeft = size;
        position = end + 2;
    }
    const size_t count = size_t(std::min<int64_t>(int64_t(Available()), chunkLeft));
    if (count == 0)
        return false;
    TakeBody(count);
    // With 10 of 26 bytes here, 16 remain and the next pass goes on without looking for a size
    // line.
    chunkLeft -= int64_t(count);
    if (chunkLeft == 0)
        position += 2; // the line end after the chunk data, which may not have arrived yet
    return false;
}

bool HttpResponseParser::ParseDelimited()
{
    if (lengthLeft > 0)
    {
        const size_t count = size_t(std::min<int64_t>(int64_t(Available()), lengthLeft));
        TakeBody(count);
        lengthLeft -= int64_t(count);
        return lengthLeft == 0;
    }
    // Without a length, whatever has arrived is body, and only the caller can tell when it ends.
    TakeBody(Available());
    return false;
}

void HttpResponseParser::TakeBody(size_t count)
{
    content.append(received, position, count);
    position += count;
}

} // namespace Vorn
