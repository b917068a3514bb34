#include "framework/graphics/SaturationTable.h"

#include "framework/app/VornAppBase.h"

namespace Vorn
{

namespace
{

static_assert(SaturationTable::kSize == VornAppBase::SaturationEntries().size());

// Read while no application exists (tools and tests that draw without one).
constexpr VornAppBase::SaturationEntries kStandalone = VornAppBase::MakeSaturationTable();

} // namespace

const uint8_t* SaturationTable::Get()
{
    return gAppBase != nullptr ? gAppBase->saturationTable.data() : kStandalone.data();
}

} // namespace Vorn
