/*
 * Answers a message box without showing one: writes it to a stream and returns the result code of
 * the button its type makes the default.
 */
#include "platform/window/HeadlessMessageBox.h"

#include "platform/window/WindowSystem.h"

#include <vector>

namespace Vorn::Platform
{

namespace
{

// The order is that of the buttons on the box, since DefaultAnswer picks by position.
std::vector<int> ButtonsOf(uint32_t type)
{
    using namespace MessageBoxResult;
    switch (type & MessageBoxType::ButtonMask)
    {
    case MessageBoxType::OkCancel:
        return {Ok, Cancel};
    case MessageBoxType::YesNoCancel:
        return {Yes, No, Cancel};
    case MessageBoxType::YesNo:
        return {Yes, No};
    case MessageBoxType::RetryCancel:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

} // namespace

int HeadlessMessageBox::DefaultAnswer(uint32_t type)
{
    const std::vector<int> buttons = ButtonsOf(type);
    size_t index = 0;
    if (type & MessageBoxType::DefaultButton3)
        index = 2;
    else if (type & MessageBoxType::DefaultButton2)
        index = 1;
    // A default position the box does not have falls back to the first button: the third of a
    // Yes/No box gives Yes.
    return buttons[index < buttons.size() ? index : 0];
}

int HeadlessMessageBox::Show(std::ostream& out, const std::string& textUtf8,
                             const std::string& captionUtf8, uint32_t type)
{
    out << captionUtf8 << ": " << textUtf8 << '\n';
    // Flushed at once so the text is out even if the program ends right afterwards.
    out.flush();
    return DefaultAnswer(type);
}

} // namespace Vorn::Platform
