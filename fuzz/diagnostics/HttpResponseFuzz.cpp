// Feeds the input to the HTTP response parser in pieces whose sizes the first byte
// chooses, as a server might send them, and runs passes until it needs more or is done.
#include "framework/diagnostics/HttpResponseParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = size_t(data[0] % 32) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    Vorn::HttpResponseParser parser;
    for (;;)
    {
        if (parser.NeedsData())
        {
            if (left == 0 || parser.Full())
                break;
            const size_t count = left < piece ? left : piece;
            parser.Append(bytes, count);
            bytes += count;
            left -= count;
        }
        if (parser.ParsePass().complete)
            break;
    }
    if (parser.Content().size() > Vorn::HttpResponseParser::kMaxResponseBytes)
        std::abort();
    return 0;
}
