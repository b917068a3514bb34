#pragma once

#include "game/services/XmlNode.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace VornTest
{

// Levels of the tree below and including node, counted without recursion.
inline size_t XmlTreeDepth(const Vorn::XmlNode& node)
{
    size_t deepest = 0;
    std::vector<std::pair<const Vorn::XmlNode*, size_t>> pending{{&node, 1}};
    while (!pending.empty())
    {
        const auto [at, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const Vorn::XmlNode* child : at->children)
            pending.push_back({child, depth + 1});
    }
    return deepest;
}

} // namespace VornTest
