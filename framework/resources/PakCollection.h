#pragma once

#include "platform/system/FileMapping.h"

#include <cstdint>
#include <memory>

// One mounted archive: a read-only view of the whole file.
struct PakCollection
{
    std::unique_ptr<Vorn::Platform::FileMapping> mapping;

    const std::uint8_t* Data() const { return mapping->Data(); }
};
