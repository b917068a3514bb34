#pragma once

#include <cstddef>
#include <string>

namespace Vorn::Platform
{

// The text of a message box laid out for the screen: a box is as wide as its longest line, so
// a long line would run past the screen's edges.
class MessageBoxText
{
public:
    // The lines of a box on any screen.
    static constexpr size_t kColumns = 60;

    // textUtf8 with each of its lines broken at spaces into lines of at most columns
    // characters; a longer word (a path) is broken after its last "/" that fits, else where
    // it reaches the edge.
    static std::string Wrap(const std::string& textUtf8, size_t columns = kColumns);
};

} // namespace Vorn::Platform
