#pragma once

#include "framework/graphics/BlitRow.h"

#include <gtest/gtest.h>

namespace Vorn
{

// Runs a check once for every vector width the processor has, the plain loops included.
template <class Check> void ForEachVectorWidth(Check check)
{
    const BlitRow::Vectors widths[] = {BlitRow::Vectors::None, BlitRow::Vectors::Avx2,
                                       BlitRow::Vectors::Avx512};
    for (BlitRow::Vectors width : widths)
    {
        if (width > BlitRow::Available())
            continue;
        BlitRow::Use(width);
        SCOPED_TRACE(testing::Message() << "vector width " << int(width));
        check();
    }
    BlitRow::Use(BlitRow::Available());
}

} // namespace Vorn
