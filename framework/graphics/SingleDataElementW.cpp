/*
 * Clones a token by copying the whole object to the heap.
 */
#include "framework/graphics/SingleDataElementW.h"

namespace Vorn
{

std::unique_ptr<DataElement> SingleDataElementW::Clone() const
{
    return std::make_unique<SingleDataElementW>(*this);
}

} // namespace Vorn
