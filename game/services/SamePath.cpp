/*
 * Compares paths as text after folding both to one spelling; the disk is not consulted, so
 * "a/../b" and "b" differ.
 */
#include "game/services/SamePath.h"

#include "framework/core/Strings.h"

#include <algorithm>

namespace Vorn
{

namespace
{

std::string Folded(const std::string& path)
{
    std::string folded = LowerCaseCp1251(path);
    std::replace(folded.begin(), folded.end(), '\\', '/');
    return folded;
}

} // namespace

bool SamePath(const std::string& a, const std::string& b)
{
    // Folding swaps byte for byte, so unequal lengths can't match and need no copies.
    return a.size() == b.size() && Folded(a) == Folded(b);
}

} // namespace Vorn
