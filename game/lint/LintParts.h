#pragma once

#include "game/lint/LintManifest.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn
{

class DataLint;
class XmlNode;

// Walks the generated level files' parts and the close-up files for the rules.
class LintParts
{
public:
    using ElementVisitor =
        std::function<void(const LintManifest::Level& level, const XmlNode& element)>;
    using CloseUpVisitor = std::function<void(const std::string& file, const XmlNode& root)>;
    // where: the level's path, or the close-up's file with its root as closeUp (else null).
    using GivenItemVisitor =
        std::function<void(const std::string& where, const XmlNode& item, const XmlNode* closeUp)>;

    // Every element of each level's part file named by the root attribute "part"
    // ("xo_objects", "transfert_zones", ...); a part file that does not read fails the lint.
    static void ForEachPartElement(DataLint& lint, const char* part, const ElementVisitor& visit);
    // Every close-up file of the tree (root element "closeup").
    static void ForEachCloseUp(DataLint& lint, const CloseUpVisitor& visit);
    // Every item the data gives: on the levels' find lists and ground, and in the close-ups.
    static void ForEachGivenItem(DataLint& lint, const GivenItemVisitor& visit);
    // The names of a level's objects a player takes away or that start hidden: find-list
    // targets, terrain items and the contents of containers.
    static std::vector<std::string> FleetingObjects(const std::string& level);
};

} // namespace Vorn
