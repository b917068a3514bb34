/*
 * Hands out a held string one character per call, keeping its place between calls.
 */
#include "framework/resources/XmlTextSource.h"

namespace Vorn
{

bool XmlTextSource::Next(wchar_t& character, bool& illegal)
{
    illegal = false;
    if (position >= text.size())
        return false;
    character = text[position++];
    return true;
}

} // namespace Vorn
