#include "game/lint/LintParts.h"

#include "game/lint/DataLint.h"
#include "game/services/ParseXmlFile.h"

#include <filesystem>

namespace Vorn
{

void LintParts::ForEachPartElement(DataLint& lint, const char* part, const ElementVisitor& visit)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        const std::string file = root ? root->AttributeValue(part) : "";
        if (file.empty())
            continue;
        const auto elements = ParseXmlFile(file);
        if (!elements)
        {
            lint.Fail(level.path + ": " + part + " file " + file + " is missing");
            continue;
        }
        for (const XmlNode* element : elements->children)
            visit(level, *element);
    }
}

void LintParts::ForEachCloseUp(DataLint& lint, const CloseUpVisitor& visit)
{
    for (const std::string& file : lint.FilesUnder("data/levels"))
    {
        if (std::filesystem::path(file).extension() != ".xml")
            continue;
        if (const auto root = ParseXmlFile(file); root && root->name == "closeup")
            visit(file, *root);
    }
}

} // namespace Vorn
