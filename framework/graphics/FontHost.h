#pragma once

#include <memory>
#include <string>

namespace Vorn
{

class Image;

// What bitmap fonts need of the application: glyph pictures and a way to show
// descriptor errors. The application implements it.
class FontHost
{
public:
    virtual ~FontHost() = default;

    // Loads a picture (alpha analysed) by its narrow path; null when it cannot.
    virtual std::unique_ptr<Image> LoadImageFromFile(const std::string& path) = 0;
    // Shows an error the user has to close; returns when closed.
    virtual void ShowFatalError(const std::wstring& text) = 0;
};

} // namespace Vorn
