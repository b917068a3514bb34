#include "game/lint/LintManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> TextsOf(const Vorn::LintManifest& manifest, const std::string& picture)
{
    std::vector<std::string> texts;
    for (const auto* label : manifest.LabelsOf(picture))
        texts.push_back(label->text);
    return texts;
}

// A picture's labels are those of its path with any extension, as pictures are named; a longer
// name, another folder or a frame number is not one of them.
TEST(LintManifestTest, LabelsOfAPictureAreThoseOfItsPathWithAnyExtension)
{
    Vorn::LintManifest manifest;
    manifest.labels = {
        {"images/shelf.jpg", "shelf"},
        {"images/shelf", "bare"},
        {"images/shelf.png", "frame", 0, 0, 0, 0, 0, true},
        {"images/shelves.jpg", "longer"},
        {"images/she.lf", "shorter name"},
        {"other/images/shelf.jpg", "other folder"},
        {"images.d/door", "dotted folder"},
        {"images/door.old.png", "two dots"},
        {"images/.hidden", "dot file"},
    };
    const struct
    {
        const char* picture;
        std::vector<std::string> texts;
    } kCases[] = {
        {"images/shelf", {"shelf", "bare"}},
        {"images/she", {"shorter name"}},
        {"images/shel", {}},
        {"images.d/door", {"dotted folder"}},
        {"images", {}},
        {"images/door.old", {"two dots"}},
        {"images/door", {}},
        {"images/.hidden", {"dot file"}},
        {"images/", {}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(TextsOf(manifest, c.picture), c.texts) << c.picture;
}

} // namespace
