/*
 * Keeps one shared observer pointer, null until Install sets it, without taking ownership.
 */
#include "framework/graphics/DrawObserver.h"

namespace Vorn
{

namespace
{

DrawObserver* gInstalled = nullptr;

} // namespace

void DrawObserver::Install(DrawObserver* observer)
{
    gInstalled = observer;
}

DrawObserver* DrawObserver::Installed()
{
    return gInstalled;
}

} // namespace Vorn
