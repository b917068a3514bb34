#pragma once

#include <string>

namespace Vorn
{

// How the live-tuning store tells the developer what happened: a message box of the
// application once it sets itself as the host, standard error until then.
class ModValHost
{
public:
    enum class Icon
    {
        Error,
        Warning,
    };

    virtual ~ModValHost() = default;
    virtual void ShowModValMessage(const std::string& text, const std::string& title,
                                   Icon icon) = 0;

    // Shows the message through the current host.
    static void Show(const std::string& text, const std::string& title, Icon icon);

    static ModValHost* Current() { return current; }
    static void SetCurrent(ModValHost* host) { current = host; }

private:
    static inline ModValHost* current = nullptr;
};

} // namespace Vorn
