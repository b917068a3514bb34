#pragma once

#include "game/services/XmlAttribute.h"

#include <string>
#include <vector>

namespace Vorn
{

// The game's element tree: a name, attributes and children in document order, and the
// parent. A node owns its attributes and children; Clear deletes them.
class XmlNode
{
public:
    XmlNode() = default;
    explicit XmlNode(std::string name, XmlNode* parent = nullptr);
    ~XmlNode();
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    int GetChildCount() const { return static_cast<int>(children.size()); }
    int GetAttributeCount() const { return static_cast<int>(attributes.size()); }
    // Null for any index outside 0 .. count - 1.
    XmlNode* GetChild(int index) const;
    XmlAttribute* GetAttribute(int index) const;
    // The first child or attribute of exactly that name (case-sensitive), or null.
    XmlNode* FindChild(const char* name) const;
    XmlAttribute* FindAttribute(const char* name) const;
    // The value of the first attribute of that name, or fallback.
    std::string AttributeValue(const char* name, const std::string& fallback = "") const;
    XmlNode* AddChild(const std::string& childName);
    XmlAttribute* AddAttribute(const std::string& attributeName, const std::string& value);
    // Deletes every attribute and child and empties the name; the node itself stays.
    void Clear();

    std::string name;
    XmlNode* parent = nullptr;
    std::vector<XmlAttribute*> attributes;
    std::vector<XmlNode*> children;
};

} // namespace Vorn
