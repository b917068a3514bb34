#include "game/services/ParseXmlFile.h"

#include "platform/system/PathResolver.h"
#include "platform/system/WarningOutput.h"
#include "platform/system/XmlTextLimits.h"

#include <tinyxml.h>

#include <fstream>
#include <mutex>
#include <optional>
#include <set>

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
    return Platform::XmlTextLimits::Read(in);
}

// One line per refused file, however often it is read.
void ReportRefused(const std::string& path, const std::string& problem)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    if (reported.insert(path).second)
        Platform::WarningOutput::Write(path + ": " + problem + "; the file is not read");
}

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
    BuildXmlTree(root, result, nullptr);
    return result;
}

std::unique_ptr<XmlNode> ParseXmlFile(const std::string& path)
{
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text)
        return nullptr;
    if (const std::string problem = Platform::XmlTextLimits::Problem(*text); !problem.empty())
    {
        ReportRefused(path, problem);
        return nullptr;
    }
    return ParseXmlText(*text);
}

} // namespace Vorn
