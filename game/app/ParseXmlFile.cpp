/*
 * Turns an XML data file into a tree of XmlNode objects. ParseXmlFile finds and reads the file,
 * ParseXmlText has TinyXML parse it, and BuildXmlTree copies the result, so the tree outlives the
 * TinyXML document. Failure at each of the first two stages comes out as a null pointer, which is
 * the one thing callers test.
 */
#include "game/app/ParseXmlFile.h"

#include "platform/system/PathResolver.h"

#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <optional>

namespace Vorn
{

namespace
{

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    const auto host = Platform::PathResolver::Shared().Find(path, Platform::PathSource::Data);
    if (!host)
        return std::nullopt;
    std::ifstream in(*host, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

XmlNode* AddNode(std::unique_ptr<XmlNode>& slot, XmlNode* parent, const std::string& name)
{
    // Without a parent, the first node becomes the root in the slot and later ones become its
    // children.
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
    std::optional<std::string> currentName;
    for (; node; node = node->NextSibling())
    {
        const int type = node->Type();
        if (type == TiXmlNode::TINYXML_TEXT)
            continue;
        const TiXmlElement* element = node->ToElement();
        if (element)
            currentName = element->ValueStr();
        // A node that is neither text nor element, such as a comment, takes the latest name seen
        // among its siblings, which is the last attribute's name if the element had attributes.
        // After an element "a" with attribute "x", a comment adds a node "x"; a comment before the
        // first element is skipped.
        if (!currentName)
            continue;
        XmlNode* added = AddNode(slot, parent, *currentName);
        if (element)
        {
            for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
                 attribute = attribute->Next())
            {
                added->AddAttribute(attribute->NameTStr(), attribute->ValueStr());
                currentName = attribute->NameTStr();
            }
        }
        if (node->FirstChild())
            BuildXmlTree(node->FirstChild(), slot, added);
    }
    return true;
}

std::unique_ptr<XmlNode> ParseXmlText(const std::string& text)
{
    if (text.empty())
        return nullptr;
    TiXmlDocument document;
    // The legacy encoding keeps the bytes as they stand instead of reading them as UTF-8.
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return nullptr;
    std::unique_ptr<XmlNode> result;
    BuildXmlTree(root, result, nullptr);
    return result;
}

std::unique_ptr<XmlNode> ParseXmlFile(const std::string& path)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    return text ? ParseXmlText(*text) : nullptr;
}

} // namespace Vorn
