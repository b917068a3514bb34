/*
 * Builds and searches a tree of nodes held by raw pointers. AddChild and AddAttribute allocate
 * what the node then owns, and the destructor hands the freeing to Clear. Pointers got from a node
 * are dead once it is cleared or deleted.
 */
#include "game/services/XmlNode.h"

#include <cstring>
#include <utility>

namespace Vorn
{

XmlNode::XmlNode(std::string nodeName, XmlNode* parentNode)
    : name(std::move(nodeName)), parent(parentNode)
{
}

XmlNode::~XmlNode()
{
    Clear();
}

XmlNode* XmlNode::GetChild(int index) const
{
    return index >= 0 && index < GetChildCount() ? children[static_cast<size_t>(index)] : nullptr;
}

XmlAttribute* XmlNode::GetAttribute(int index) const
{
    return index >= 0 && index < GetAttributeCount() ? attributes[static_cast<size_t>(index)]
                                                     : nullptr;
}

XmlNode* XmlNode::FindChild(const char* childName) const
{
    // Comparing a std::string with a null pointer is undefined, so null is answered first.
    if (!childName)
        return nullptr;
    // Looks at direct children only, not deeper in the tree.
    for (XmlNode* child : children)
        if (child->name == childName)
            return child;
    return nullptr;
}

XmlAttribute* XmlNode::FindAttribute(const char* attributeName) const
{
    if (!attributeName)
        return nullptr;
    for (XmlAttribute* attribute : attributes)
        if (attribute->name == attributeName)
            return attribute;
    return nullptr;
}

std::string XmlNode::AttributeValue(const char* attributeName, const std::string& fallback) const
{
    const XmlAttribute* attribute = FindAttribute(attributeName);
    // An attribute that is present but empty gives its empty value, not the fallback.
    return attribute ? attribute->value : fallback;
}

XmlNode* XmlNode::AddChild(const std::string& childName)
{
    children.push_back(new XmlNode(childName, this));
    return children.back();
}

XmlAttribute* XmlNode::AddAttribute(const std::string& attributeName, const std::string& value)
{
    // Names are not checked for duplicates: a second attribute of the same name is stored, but
    // FindAttribute keeps answering the first.
    attributes.push_back(new XmlAttribute{attributeName, value});
    return attributes.back();
}

void XmlNode::Clear()
{
    for (XmlAttribute* attribute : attributes)
        delete attribute;
    attributes.clear();
    // Deleted without recursion, so no nesting of data can exhaust the stack: each node's
    // children are taken over before the node itself goes.
    std::vector<XmlNode*> pending = std::move(children);
    children.clear();
    while (!pending.empty())
    {
        XmlNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        // The children now belong to pending. Without this the node's destructor would delete them
        // as well, and they would be deleted twice.
        node->children.clear();
        delete node;
    }
    name.clear();
}

} // namespace Vorn
