// Reads the input as a level file into the game's element tree and walks it.
#include "game/services/ParseXmlFile.h"

#include <string>

namespace
{

size_t Count(const Vorn::XmlNode& node)
{
    size_t count = 1 + node.attributes.size();
    for (const Vorn::XmlNode* child : node.children)
        count += Count(*child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto root =
            Vorn::ParseXmlText(std::string(reinterpret_cast<const char*>(data), size)))
        Count(*root);
    return 0;
}
