#include "framework/widgets/SystemFontMaker.h"

namespace Vorn
{

namespace
{

SystemFontMaker::Maker& CurrentMaker()
{
    static SystemFontMaker::Maker maker;
    return maker;
}

} // namespace

std::unique_ptr<Font> SystemFontMaker::Make(const std::string& face, int32_t points)
{
    if (CurrentMaker())
        return CurrentMaker()(face, points);
    // STAND-IN: the system font class is not merged yet; controls draw no text.
    return nullptr;
}

void SystemFontMaker::SetMaker(Maker maker)
{
    CurrentMaker() = std::move(maker);
}

} // namespace Vorn
