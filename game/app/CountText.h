#pragma once

#include <string>

namespace Vorn
{

// A text of the texts file used as a format for one count: formatted only when it takes
// exactly one integer, else shown as it stands (data never decides what is read).
std::wstring FormatCountText(const std::wstring& format, int count);

} // namespace Vorn
