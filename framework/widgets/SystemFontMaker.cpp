/*
 * Creates fonts through a replaceable maker kept in a function-local static, so it is constructed
 * on first use; while it is empty, Make builds a SysFont.
 */
#include "framework/widgets/SystemFontMaker.h"

#include "framework/graphics/SysFont.h"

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
    return std::make_unique<SysFont>(face, points);
}

void SystemFontMaker::SetMaker(Maker maker)
{
    CurrentMaker() = std::move(maker);
}

} // namespace Vorn
