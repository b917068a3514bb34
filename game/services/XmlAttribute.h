#pragma once

#include <string>

namespace Vorn
{

// One attribute of an XmlNode: name and value as the file's bytes.
struct XmlAttribute
{
    std::string name;
    std::string value;
};

} // namespace Vorn
