#pragma once

#include <exception>
#include <string>

namespace Vorn
{

// Thrown by the resource manager's getters.
class ResourceManagerException : public std::exception
{
public:
    explicit ResourceManagerException(std::string text) : text(std::move(text)) {}

    const char* what() const noexcept override { return text.c_str(); }
    const std::string& Text() const { return text; }

private:
    std::string text;
};

} // namespace Vorn
