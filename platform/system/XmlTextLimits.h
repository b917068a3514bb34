#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vorn::Platform
{

// What an XML text from data may be before it reaches TinyXML, which parses and frees elements
// by recursion (as the trees built from it are walked): every reader of XML data checks the
// text here first and refuses it with the problem given.
class XmlTextLimits
{
public:
    // Elements inside one another; the game's own files nest fewer than 10.
    static constexpr size_t kMaxDepth = 256;
    // Attributes of one element (TinyXML looks each new one up among those before it).
    static constexpr size_t kMaxAttributes = 256;
    // Bytes of one file; the game's own files are a few kilobytes.
    static constexpr size_t kMaxSize = 16 << 20;
    // Elements, texts, comments and other parts of one file (each a node of TinyXML's tree):
    // the game's own files have fewer than 100, a particle file at its own bounds about 131,000.
    static constexpr size_t kMaxNodes = 1 << 18;

    // Empty when text is within the limits, else why not ("elements nested deeper ...").
    static std::string Problem(std::string_view text);
    // The deepest element nesting TinyXML meets parsing text with the legacy encoding, or
    // more, never less; counting stops once it passes limit.
    static size_t Depth(std::string_view text, size_t limit);
};

} // namespace Vorn::Platform
