#include "platform/system/XmlTextLimits.h"

#include <cctype>

namespace Vorn::Platform
{

namespace
{

// Walks text the way TinyXML's parser does (legacy encoding: one byte per character), keeping
// only the element nesting, the most attributes of one element and the count of parts. Where
// TinyXML would stop with an error the walk stops too: what TinyXML met is then what was seen
// so far.
class NestingWalk
{
public:
    NestingWalk(std::string_view text, size_t limit)
        : text(text.substr(0, text.find('\0'))), limit(limit)
    {
    }

    // Walks until the end, an error, nesting beyond the limit, an element of too many
    // attributes or too many parts; answers the deepest nesting seen.
    size_t Deepest()
    {
        size_t at = SkipSpace(0);
        while (at < text.size() && deepest <= limit && !crowded && !Overfull())
        {
            if (!At(at, "</"))
                ++parts;
            if (text[at] != '<')
            {
                if (depth == 0)
                    break; // text outside the root ends the document
                at = Text(at);
            }
            else
                at = Markup(at);
            at = SkipSpace(at);
        }
        return deepest;
    }
    bool Crowded() const { return crowded; }
    bool Overfull() const { return parts > XmlTextLimits::kMaxNodes; }

private:
    static constexpr size_t kStop = std::string_view::npos;

    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    static bool IsNameStart(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 127 || std::isalpha(byte) || c == '_';
    }
    static bool IsNameChar(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 127 || std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':';
    }

    bool At(size_t at, std::string_view word, bool anyCase = false) const
    {
        if (at > text.size() || text.size() - at < word.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
        {
            const auto a = static_cast<unsigned char>(text[at + i]);
            const auto b = static_cast<unsigned char>(word[i]);
            if (a != b && !(anyCase && std::tolower(a) == std::tolower(b)))
                return false;
        }
        return true;
    }
    size_t SkipSpace(size_t at) const
    {
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        return at;
    }
    // Past the next closer, byte by byte; the end of the text when there is none.
    size_t After(size_t at, std::string_view closer) const
    {
        const size_t found = text.find(closer, at);
        return found == kStop ? text.size() : found + closer.size();
    }
    // Past an entity at '&': "&#x...;" and "&#...;" run to the next ';' and only the digits
    // just before it are checked; anything else is one character.
    size_t Entity(size_t at) const
    {
        if (!At(at, "&#") || at + 2 >= text.size())
            return at + 1;
        const bool hex = text[at + 2] == 'x';
        const size_t end = text.find(';', at + (hex ? 3 : 2));
        if (end == kStop)
            return kStop;
        for (size_t i = end - 1; text[i] != (hex ? 'x' : '#'); --i)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                      : std::isdigit(static_cast<unsigned char>(text[i]))))
                return kStop;
        return end + 1;
    }
    // Character data read up to closer, entities decoded; past closer.
    size_t Decoded(size_t at, std::string_view closer) const
    {
        while (at != kStop && at < text.size() && !At(at, closer))
            at = text[at] == '&' ? Entity(at) : at + 1;
        return at == kStop || at >= text.size() ? kStop : at + closer.size();
    }
    size_t Text(size_t at) const
    {
        const size_t end = Decoded(at, "<");
        return end == kStop ? kStop : end - 1;
    }
    size_t Name(size_t at) const
    {
        if (at >= text.size() || !IsNameStart(text[at]))
            return kStop;
        while (at < text.size() && IsNameChar(text[at]))
            ++at;
        return at;
    }
    // name = value, the value quoted (entities decoded) or a run of plain characters.
    size_t Attribute(size_t at) const
    {
        at = SkipSpace(Name(SkipSpace(at)));
        if (!At(at, "="))
            return kStop;
        at = SkipSpace(at + 1);
        if (At(at, "'") || At(at, "\""))
            return Decoded(at + 1, text.substr(at, 1));
        for (; at < text.size() && !IsSpace(text[at]) && text[at] != '/' && text[at] != '>'; ++at)
            if (text[at] == '\'' || text[at] == '"')
                return kStop;
        return at < text.size() ? at : kStop;
    }
    // "<?xml": version, encoding and standalone are read as attributes, anything else up to
    // a space or '>'.
    size_t Declaration(size_t at) const
    {
        at += 5;
        while (at != kStop && at < text.size())
        {
            if (text[at] == '>')
                return at + 1;
            at = SkipSpace(at);
            if (At(at, "version", true) || At(at, "encoding", true) || At(at, "standalone", true))
                at = Attribute(at);
            else
                while (at < text.size() && text[at] != '>' && !IsSpace(text[at]))
                    ++at;
        }
        return kStop;
    }
    size_t StartTag(size_t at)
    {
        at = Name(at + 1);
        if (++depth > deepest)
            deepest = depth;
        for (size_t attributes = 0; at != kStop; ++attributes)
        {
            crowded = crowded || attributes > XmlTextLimits::kMaxAttributes;
            at = SkipSpace(at);
            if (At(at, "/>"))
            {
                --depth;
                return at + 2;
            }
            if (At(at, ">"))
                return at + 1;
            if (At(at, "/"))
                return kStop;
            at = Attribute(at);
        }
        return kStop;
    }
    size_t Markup(size_t at)
    {
        if (At(at, "<?xml", true))
            return Declaration(at);
        if (At(at, "<!--"))
            return After(at + 4, "-->");
        if (At(at, "<![CDATA["))
            return After(at + 9, "]]>");
        if (At(at, "</") && depth > 0)
            --depth;
        else if (at + 1 < text.size() && IsNameStart(text[at + 1]))
            return StartTag(at);
        return After(at + 1, ">");
    }

    std::string_view text;
    size_t limit;
    size_t depth = 0, deepest = 0;
    bool crowded = false;
    size_t parts = 0; // markup but end tags, and texts
};

} // namespace

size_t XmlTextLimits::Depth(std::string_view text, size_t limit)
{
    return NestingWalk(text, limit).Deepest();
}

std::string XmlTextLimits::Problem(std::string_view text)
{
    if (text.size() > kMaxSize)
        return "larger than " + std::to_string(kMaxSize >> 20) + " MiB";
    NestingWalk walk(text, kMaxDepth);
    if (walk.Deepest() > kMaxDepth)
        return "elements nested deeper than " + std::to_string(kMaxDepth);
    if (walk.Crowded())
        return "an element with more than " + std::to_string(kMaxAttributes) + " attributes";
    if (walk.Overfull())
        return "more than " + std::to_string(kMaxNodes) + " elements, texts and other parts";
    return {};
}

} // namespace Vorn::Platform
