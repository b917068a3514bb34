// Reads the input as the game texts file.
#include "game/services/GameTextLines.h"
#include "game/services/GameTexts.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Vorn::GameTexts texts;
    texts.Parse(
        Vorn::DecodeUnicodeText(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
