/*
 * Passes a message to the current host; without one, standard error gets title and text and the
 * icon is dropped.
 */
#include "framework/diagnostics/ModValHost.h"

#include <iostream>

namespace Vorn
{

void ModValHost::Show(const std::string& text, const std::string& title, Icon icon)
{
    if (current)
        current->ShowModValMessage(text, title, icon);
    else
        std::cerr << title << ": " << text << '\n';
}

} // namespace Vorn
