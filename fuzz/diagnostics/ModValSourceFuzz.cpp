// Reads the input as a source file with tunable sites and parses every site's value
// text with the three value parsers; the first line also goes through the site-text
// splitter.
#include "framework/diagnostics/ModValLexer.h"
#include "framework/diagnostics/ModValParsers.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string siteText = text.substr(0, text.find('\n'));
    const std::string before = siteText;
    int32_t sequence = 0;
    int32_t line = 0;
    if (!Vorn::SplitTrailingPair(siteText, &sequence, &line) && siteText != before)
        std::abort();

    std::istringstream source(text);
    Vorn::ModValLexer lexer(source);
    Vorn::ModValLexer::Site site;
    int lastLine = 0;
    while (lexer.NextSite(site))
    {
        if (site.line < lastLine || site.valueText.size() > Vorn::ModValLexer::kMaxLineLength)
            std::abort();
        lastLine = site.line;
        std::string value;
        int32_t integer = 0;
        double real = 0;
        Vorn::ParseModValString(site.valueText, value);
        Vorn::ParseModValInt(site.valueText, integer);
        Vorn::ParseModValDouble(site.valueText, real);
    }
    return 0;
}
