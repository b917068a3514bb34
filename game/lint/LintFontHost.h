/*
 * Lets a font be loaded without a window: its glyph pictures are decoded through ImageLib into a
 * MemoryImage, and its error texts are gathered in a list that the caller can look through once
 * the font is loaded.
 */
#pragma once

#include "framework/graphics/AdoptPicture.h"
#include "framework/graphics/FontHost.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"

#include <memory>
#include <string>
#include <vector>

namespace Vorn
{

// Glyph pictures decoded into memory, descriptor errors kept: fonts loaded by the lint.
class LintFontHost : public FontHost
{
public:
    std::unique_ptr<Image> LoadImageFromFile(const std::string& path) override
    {
        const auto picture = ImageLib::GetImage(path, true);
        if (!picture)
            return nullptr;
        auto image = std::make_unique<MemoryImage>(nullptr);
        AdoptPicture(*image, *picture, true);
        return image;
    }
    void ShowFatalError(const std::wstring& text) override { errors.push_back(text); }

    std::vector<std::wstring> errors;
};

} // namespace Vorn
