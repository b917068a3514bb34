#pragma once

#include "game/services/XmlNode.h"

#include <memory>
#include <string>

class TiXmlNode;

namespace Vorn
{

// Reads an XML file of the data folder (never the archive) into the game's element tree.
// The path goes through the path resolver confined to the data folder. Null when the file
// is missing, empty, not well-formed or has no element, and when it cannot be read as a data
// file (Platform::DataFileOpener) or passes the limits of XmlTextLimits: why is said in one
// line per file, or, when problem is given, put there for the caller's own line. Bytes stay as
// they are in the file (legacy 8-bit encoding).
std::unique_ptr<XmlNode> ParseXmlFile(const std::string& path, std::string* problem = nullptr);
// The same from text already in memory.
std::unique_ptr<XmlNode> ParseXmlText(const std::string& text);

// Copies node and its following siblings into slot (when empty) or as children of slot.
// Text nodes are skipped; any other non-element node becomes an attribute-less child named
// after the run's current name: the last element or attribute name seen in this run.
// A non-element node that comes before any name in its run is skipped.
bool BuildXmlTree(const TiXmlNode* node, std::unique_ptr<XmlNode>& slot, XmlNode* parent);

} // namespace Vorn
