/*
 * Holds the one shared table, which Make fills at compile time.
 */
#include "framework/graphics/SaturationTable.h"

namespace Vorn
{

const SaturationTable::Entries& SaturationTable::Table()
{
    static constexpr Entries table = Make();
    return table;
}

} // namespace Vorn
