/*
 * Checks the comic scenes and framed comic pages against the texts, pictures and animations they
 * name. The three public rules start from the manifest's levels or from the story's handovers,
 * parse the XML again for themselves and report through DataLint::Fail, so one fault does not stop
 * the search for others. ComicsAreComplete picks the helper by level_type; WaitingPanelsSaySo and
 * HandoversAreSaid then look at what the lines say. Files that do not parse are passed over in the
 * two wording rules, as other rules report them.
 */
#include "game/lint/ComicsLint.h"

#include "game/effects/AnimationFile.h"
#include "game/effects/MeshAnimation.h"
#include "game/lint/DataLint.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "game/story/StoryRedirects.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>

namespace Vorn
{

namespace
{

void TextExists(DataLint& lint, const std::string& where, const XmlNode& element)
{
    // The id is read with atoi, so "12x" counts as 12 and a word as 0. An absent id is refused
    // before that, since it would otherwise be looked up as text 0.
    const std::string id = element.AttributeValue("text");
    if (id.empty() || lint.Texts().Lookup(std::atoi(id.c_str())).empty())
        lint.Fail(where + ": text \"" + id + "\" is missing or empty");
}

void PictureExists(DataLint& lint, const std::string& where, const std::string& picture)
{
    // An empty name is refused first; PictureExists would otherwise look for a file named by an
    // extension alone.
    if (picture.empty() || !lint.PictureExists(picture))
        lint.Fail(where + ": picture \"" + picture + "\" is missing");
}

// Each phrase has its text and icon, each note the scene adds its text.
void PhrasesAreComplete(DataLint& lint, const std::string& level, const XmlNode& root)
{
    for (const XmlNode* child : root.children)
    {
        if (child->name == "Note")
            TextExists(lint, level + ": note", *child);
        if (child->name != "Phrase")
            continue;
        TextExists(lint, level + ": phrase", *child);
        PictureExists(lint, level + ": phrase icon", child->AttributeValue("icon"));
    }
}

void FrameFileIsComplete(DataLint& lint, const std::string& level, const std::string& path)
{
    // An empty path and a file that does not parse both end in a null frame and one message. The
    // return is needed because the loop below reads the frame's children.
    const auto frame = path.empty() ? nullptr : ParseXmlFile(path);
    if (!frame)
    {
        lint.Fail(level + ": frame file \"" + path + "\" does not read");
        return;
    }
    for (const XmlNode* object : frame->children)
    {
        if (object->name != "Object")
            continue;
        // The image is required of an object, while the animation is optional and is loaded only
        // when named.
        PictureExists(lint, path, object->AttributeValue("image"));
        const std::string animation = object->AttributeValue("animation");
        std::string problem;
        if (!animation.empty() && !AnimationFile::Load(animation, &problem))
            lint.Fail(path + ": animation " + problem);
    }
}

void PanelsAreComplete(DataLint& lint, const std::string& level, const XmlNode& root)
{
    // A page without panels is reported, but the over image is still checked afterwards.
    if (root.children.empty())
        lint.Fail(level + ": a framed comic page without panels");
    // The over image may be left out, but an attribute that is present with an empty value fails
    // in PictureExists.
    if (const XmlAttribute* over = root.FindAttribute("over_image"))
        PictureExists(lint, level + ": over image", over->value);
    for (const XmlNode* panel : root.children)
    {
        FrameFileIsComplete(lint, level, panel->AttributeValue("xml"));
        for (const XmlNode* bubble : panel->children)
        {
            TextExists(lint, level + ": bubble", *bubble);
            PictureExists(lint, level + ": bubble", bubble->AttributeValue("bulb_image"));
        }
    }
}

// Whether a panel's frame file has an object whose animation loops (the default).
bool PanelLoops(const std::string& path)
{
    // A frame file that does not read counts as not looping, so WaitingPanelsSaySo stays silent
    // and leaves the message to FrameFileIsComplete.
    const auto frame = path.empty() ? nullptr : ParseXmlFile(path);
    if (!frame)
        return false;
    // One looping object is enough to hold the whole panel. Only the exact value "0" turns looping
    // off; an absent animation_loop is read as "1". An object without an animation does not count.
    for (const XmlNode* object : frame->children)
        if (object->name == "Object" && !object->AttributeValue("animation").empty() &&
            object->AttributeValue("animation_loop", "1") != "0")
            return true;
    return false;
}

bool AsksForAClick(DataLint& lint, const XmlNode& bubble)
{
    // The text is lowered before the search, so "Click here" and "CLICK" both match, as does a
    // longer word such as "clicking".
    std::wstring text = lint.Texts().Lookup(std::atoi(bubble.AttributeValue("text").c_str()));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text.find(L"click") != std::wstring::npos;
}

} // namespace

void WaitingPanelsSaySo(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        if (!root || root->AttributeValue("level_type") != "frame_comics")
            continue;
        // none_of is true for an empty list, so a looping panel without bubbles is reported too.
        // PanelLoops comes first and spares the text lookups for panels that move on by
        // themselves.
        for (const XmlNode* panel : root->children)
            if (PanelLoops(panel->AttributeValue("xml")) &&
                std::none_of(panel->children.begin(), panel->children.end(),
                             [&](const XmlNode* bubble) { return AsksForAClick(lint, *bubble); }))
                lint.Fail(level.path + ": the panel " + panel->AttributeValue("xml") +
                          " waits for a click (its animation loops) without a bubble saying so");
    }
}

void HandoversAreSaid(DataLint& lint)
{
    const auto lower = [](std::wstring text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
        return text;
    };
    for (const StoryRedirects::Handover& handover : StoryRedirects::Handovers())
    {
        const LintManifest::Item* item = lint.GetManifest().FindItem(handover.item);
        const auto root = ParseXmlFile(handover.target);
        if (!item || item->called.empty() || !root)
            continue; // the scene and the item's name are checked by their own rules
        // Both the item's name and the line are lowered, so an item called "Crow Bar" is found in
        // "Give me that crow bar!". The name must appear whole and in one phrase; its words spread
        // over two phrases do not count.
        const std::wstring called = lower(std::wstring(item->called.begin(), item->called.end()));
        const bool said = std::any_of(
            root->children.begin(), root->children.end(),
            [&](const XmlNode* phrase)
            {
                return phrase->name == "Phrase" &&
                       lower(lint.Texts().Lookup(std::atoi(phrase->AttributeValue("text").c_str())))
                               .find(called) != std::wstring::npos;
            });
        if (!said)
            lint.Fail(handover.target + ": the scene shown as the story takes the " + item->called +
                      " names them in no line");
    }
}

void ComicsAreComplete(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        if (!root)
            continue; // reported by the level rule
        // A level of another type, or without the attribute, has nothing to check here.
        const std::string type = root->AttributeValue("level_type");
        if (type == "comics")
            PhrasesAreComplete(lint, level.path, *root);
        else if (type == "frame_comics")
            PanelsAreComplete(lint, level.path, *root);
    }
}

} // namespace Vorn
