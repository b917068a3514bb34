// Reads the input as the game texts file: every text read holds text only (what is not text
// was replaced by U+FFFD).
#include "game/services/GameTextLines.h"
#include "game/services/GameTexts.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vorn::GameTexts texts;
    texts.Parse(
        Vorn::DecodeUnicodeText(std::string_view(reinterpret_cast<const char*>(data), size)));
    for (const auto& [id, text] : texts.All())
        for (const wchar_t c : text)
        {
            const auto code = static_cast<std::uint32_t>(c);
            if ((code < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || code == 0x7F ||
                (code >= 0xD800 && code < 0xE000) || code == 0xFFFE || code == 0xFFFF)
                std::abort();
        }
    return 0;
}
