#pragma once

#include "tools/manifest/DataManifest.h"

#include <string>

namespace Vorn
{

// The text of "manifest.xml": one element per entry, one line each, in a fixed order.
class DataManifestWriter
{
public:
    static std::string Text(const DataManifest& manifest);
};

} // namespace Vorn
