/*
 * Reads a place's title from its picture and compares names once they are reduced to their bare
 * words. Backdrop follows a level's file to its background file and picks the picture there, and
 * LevelTitle looks up the label on it. Names runs both the sign and the title through Words, so
 * arrows, case, outer blanks and a leading article make no difference. The arrow table serves both
 * to strip arrows and to recognise them. A missing file, picture or label comes out as an empty
 * string.
 */
#include "game/lint/PlaceNames.h"

#include "framework/core/Strings.h"
#include "game/lint/DataLint.h"
#include "game/lint/LintPicture.h"
#include "game/services/ParseXmlFile.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Vorn
{

namespace
{

const std::map<std::string, std::string>& Arrows()
{
    static const std::map<std::string, std::string> arrows = {{"up", "\xE2\x86\x91"},
                                                              {"down", "\xE2\x86\x93"},
                                                              {"left", "\xE2\x86\x90"},
                                                              {"right", "\xE2\x86\x92"}};
    return arrows;
}

// The first label written on the picture, frame numbers aside.
std::string LabelOf(DataLint& lint, const std::string& picture)
{
    const auto& labels = lint.LabelsOf(picture);
    return labels.empty() ? "" : labels.front()->text;
}

} // namespace

std::string PlaceNames::Backdrop(const std::string& levelPath)
{
    const auto level = ParseXmlFile(levelPath);
    const auto background = level ? ParseXmlFile(level->AttributeValue("background")) : nullptr;
    for (const XmlNode* object : background ? background->children : std::vector<XmlNode*>{})
    {
        // The first child whose picture has the marker in its name wins, so the order of the
        // objects in the file matters.
        const std::string picture = LintPicture::WithoutExtension(object->AttributeValue("image"));
        if (picture.find("_backdrop") != std::string::npos)
            return picture;
    }
    return {};
}

std::string PlaceNames::LevelTitle(DataLint& lint, const std::string& levelPath)
{
    const std::string picture = Backdrop(levelPath);
    return picture.empty() ? "" : LabelOf(lint, picture);
}

std::string PlaceNames::CloseUpTitle(DataLint& lint, const std::string& file)
{
    const auto root = ParseXmlFile(file);
    const std::string picture =
        root ? LintPicture::WithoutExtension(root->AttributeValue("back")) : "";
    return picture.empty() ? "" : LabelOf(lint, picture);
}

std::string PlaceNames::Words(const std::string& text)
{
    std::string words = text;
    // The arrow goes first, since the blank after it then becomes a leading blank that the trim
    // below removes: "↑ The Stable" ends as "stable".
    for (const auto& [cursor, arrow] : Arrows())
        if (words.rfind(arrow, 0) == 0)
            words.erase(0, arrow.size());
    words = LowerCaseCp1251(words);
    // For a text of blanks alone the search gives npos, so this erases everything, and the next
    // line's npos + 1 wraps to 0, which is fine on an empty string.
    words.erase(0, words.find_first_not_of(' '));
    words.erase(words.find_last_not_of(' ') + 1);
    // Articles are matched in lower case at the very start, so this has to follow the lower-casing
    // and the trim.
    for (const char* article : {"the ", "a ", "an "})
        if (words.rfind(article, 0) == 0)
            words.erase(0, std::string(article).size());
    return words;
}

std::string PlaceNames::Head(const std::string& title)
{
    return title.substr(0, title.find_first_of(",:"));
}

bool PlaceNames::Names(const std::string& sign, const std::string& title)
{
    const std::string words = Words(sign);
    // Without the check for empty words, a sign that is only an arrow would match a place without
    // a title.
    return !words.empty() && (words == Words(title) || words == Words(Head(title)));
}

std::string PlaceNames::Arrow(const std::string& cursor)
{
    const auto arrow = Arrows().find(cursor);
    return arrow == Arrows().end() ? "" : arrow->second;
}

bool PlaceNames::ShowsAWay(const std::string& label)
{
    const auto& arrows = Arrows();
    return std::any_of(arrows.begin(), arrows.end(),
                       [&](const auto& way) { return label.rfind(way.second, 0) == 0; });
}

} // namespace Vorn
