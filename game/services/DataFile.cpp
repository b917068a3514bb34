/*
 * Reads through the platform's opener with the data source and the texts kind fixed, handing
 * problem on unchanged.
 */
#include "game/services/DataFile.h"

#include "platform/system/DataFileOpener.h"

namespace Vorn
{

std::optional<std::string> ReadDataFile(const std::string& path, std::string* problem)
{
    return Platform::DataFileOpener::ReadNamed(path, Platform::PathSource::Data,
                                               Platform::DataKind::Texts, problem);
}

} // namespace Vorn
