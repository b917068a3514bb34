/*
 * Turns XML text into the game's own element tree by way of TinyXML. ParseXmlFile reads the file
 * and checks its limits so that it can say why one is refused, then hands the text to
 * ParseXmlText, which checks again for callers that come with text of their own. The parsed
 * document is temporary: BuildXmlTree copies names and attributes out of it before it goes.
 */
#include "game/services/ParseXmlFile.h"

#include "platform/system/DataFileOpener.h"
#include "platform/system/XmlTextLimits.h"

#include <tinyxml.h>

#include <optional>

namespace Vorn
{

namespace
{

// Without a parent the first node becomes the root and takes the slot; later ones of that top run
// go below it, so the result has a single root.
XmlNode* AddNode(std::unique_ptr<XmlNode>& slot, XmlNode* parent, const std::string& name)
{
    if (parent)
        return parent->AddChild(name);
    if (!slot)
    {
        slot = std::make_unique<XmlNode>(name);
        return slot.get();
    }
    return slot->AddChild(name);
}

} // namespace

bool BuildXmlTree(const TiXmlNode* node, std::unique_ptr<XmlNode>& slot, XmlNode* parent)
{
    // Starts empty for each run of siblings; a nested run does not inherit its parent's name.
    std::optional<std::string> currentName;
    for (; node; node = node->NextSibling())
    {
        const int type = node->Type();
        if (type == TiXmlNode::TINYXML_TEXT)
            continue;
        const TiXmlElement* element = node->ToElement();
        if (element)
            currentName = element->ValueStr();
        if (!currentName)
            continue;
        XmlNode* added = AddNode(slot, parent, *currentName);
        if (element)
        {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
                 attribute = attribute->Next())
            {
                added->AddAttribute(attribute->NameTStr(), attribute->ValueStr());
                // The last attribute's name replaces the element's: a comment that follows an
                // element a with attribute x is added as a node named "x".
                currentName = attribute->NameTStr();
            }
        }
        // The children get the new node as parent, so the slot plays no part below the top run.
        if (node->FirstChild())
            BuildXmlTree(node->FirstChild(), slot, added);
    }
    return true;
}

std::unique_ptr<XmlNode> ParseXmlText(const std::string& text)
{
    if (text.empty() || !Platform::XmlTextLimits::Problem(text).empty())
        return nullptr;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return nullptr;
    std::unique_ptr<XmlNode> result;
    // Starts at the root element, so a declaration or comment ahead of it is not copied.
    BuildXmlTree(root, result, nullptr);
    return result;
}

std::unique_ptr<XmlNode> ParseXmlFile(const std::string& path, std::string* problem)
{
    using Platform::DataFileOpener;
    const std::optional<std::string> text = DataFileOpener::ReadNamed(
        path, Platform::PathSource::Data, Platform::DataKind::Xml, problem);
    if (!text)
        return nullptr;
    if (std::string why = Platform::XmlTextLimits::Problem(*text); !why.empty())
    {
        // A caller that takes the reason prints it itself, so the file is marked as told;
        // otherwise it is told here.
        if (problem)
        {
            *problem = std::move(why);
            DataFileOpener::MarkTold(path);
        }
        else
            DataFileOpener::Tell(path, why);
        return nullptr;
    }
    return ParseXmlText(*text);
}

} // namespace Vorn
