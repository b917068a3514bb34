#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace Vorn::Platform
{

// A message box without a display: the caption and text go to a stream and the
// box's default button is the answer.
class HeadlessMessageBox
{
public:
    static int Show(std::ostream& out, const std::string& textUtf8, const std::string& captionUtf8,
                    uint32_t type);
    // The answer of the default button of a box type.
    static int DefaultAnswer(uint32_t type);
};

} // namespace Vorn::Platform
