/*
 * Checks the locations' data against the manifest, the pictures and the texts, and reports what
 * does not fit through lint.Fail. The simpler rules walk the XML part files and look each name up.
 * The rules on signs and zones mostly build a LevelState for each story state, so that they judge
 * the things, zones and labels as they stand at that moment. Those rules keep a set of what they
 * have reported, made anew for each location, so that a problem lasting through several states
 * gives one message.
 */
#include "game/lint/LocationLint.h"

#include "framework/core/Strings.h"
#include "game/boards/base/LevelFile.h"
#include "game/boards/location/CXoBoard.h"
#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/LintParts.h"
#include "game/lint/LintPicture.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "game/services/ParseXmlFile.h"
#include "game/story/LevelType.h"
#include "game/story/StoryRedirects.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace Vorn
{

namespace
{

// Constant pointers to the static walkers, so that the rules below can call them by their bare
// names.
constexpr auto ForEachPartElement = &LintParts::ForEachPartElement;
constexpr auto ForEachCloseUp = &LintParts::ForEachCloseUp;

// The box grown by a margin on every side.
Rect Grown(const Rect& box, int by)
{
    // A box of 10 by 10 at (5, 5) grown by 2 becomes 14 by 14 at (3, 3): the corner moves by the
    // margin, the size by twice as much.
    return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

// Whether a thing other than the backdrop is drawn at the point or within slip pixels of it.
bool DrawnNear(const LevelState& shown, int x, int y, int slip = 0)
{
    // Boxes are asked, not pixels, so a point over a transparent corner of a thing's picture still
    // counts as drawn. The backdrop has to be left out, or the points it covers would count.
    return std::any_of(shown.Things().begin(), shown.Things().end(),
                       [&](const LevelState::Thing& thing)
                       { return !thing.backdrop && Grown(thing.box, slip).Contains(x, y); });
}

bool HasObject(const LintManifest::Level& level, const std::string& name)
{
    // Only the wanted name is folded here; the object names are compared as they stand, so the
    // manifest has to hold them in lower case.
    const std::string wanted = LowerCaseCp1251(name);
    return std::any_of(level.objects.begin(), level.objects.end(),
                       [&](const LintManifest::Object& object) { return object.name == wanted; });
}

// The taped photo is a terrain item of the attic table whose object only the glue board
// places: the board picks it up as soon as it shows, so the background must not hold it.
bool PlacedByTheStory(const LintManifest::Level& level, const std::string& item)
{
    return level.path == CXoBoard::kAtticTableLevel && item == CXoBoard::kTapedPhoto;
}

void ObjectExists(DataLint& lint, const LintManifest::Level& level, const std::string& name,
                  const std::string& user)
{
    if (!HasObject(level, name))
        lint.Fail(level.path + ": " + user + " names " + name +
                  ", which is no object of the level's background");
}

// The "image" and "item_image" pictures of an item element.
void ItemPicturesOf(DataLint& lint, const std::string& file, const XmlNode& item)
{
    // An item without one of these attributes passes; only a picture that is named and not found
    // fails.
    for (const char* attribute : {"image", "item_image"})
        if (const XmlAttribute* picture = item.FindAttribute(attribute))
            if (!lint.PictureExists(picture->value))
                lint.Fail(file + ": picture " + picture->value + " of item " +
                          item.AttributeValue("name") + " is missing");
}

void TextsOf(DataLint& lint, const std::string& file, const XmlNode& element)
{
    // An element without a text attribute passes, which lets callers hand over elements of any
    // kind. An id that is not a number reads as 0 and is looked up as such.
    for (const char* attribute : {"text", "item_text"})
        if (const XmlAttribute* id = element.FindAttribute(attribute))
            if (!lint.Texts().Has(std::atoi(id->value.c_str())))
                lint.Fail(file + ": " + element.name + " names missing text " + id->value);
}

using ExitVisitor =
    std::function<void(const LintManifest::Level& level, const XmlNode& zone,
                       const std::vector<std::string>& signs, const std::string& arrow)>;

// Every exit of a location (a zone leading to another level under a moving cursor) with the
// labels of the objects in its middle that start with the arrow of its way: its signs.
void ForEachExit(DataLint& lint, const ExitVisitor& visit)
{
    const auto& labels = lint.GetManifest().labels;
    ForEachPartElement(
        lint, "transfert_zones",
        [&](const LintManifest::Level& level, const XmlNode& element)
        {
            // The arrow is empty for a cursor that shows no direction, and such a zone is not
            // taken as an exit even when it leads to another level.
            const std::string arrow = PlaceNames::Arrow(element.AttributeValue("cursor"));
            if (LevelTypeOf(level.type) != LevelType::Xo ||
                LowerCaseCp1251(element.name) != "zone" ||
                element.AttributeValue("transfert_to").empty() || arrow.empty())
                return;
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // The attribute holds two corners, not a corner and a size. The second corner lies
            // outside: in "100 50 200 90" a middle at x 199 is in the zone, one at x 200 is not.
            std::istringstream(element.AttributeValue("rect")) >> x1 >> y1 >> x2 >> y2;
            std::vector<std::string> signs;
            for (const LintManifest::Object& object : level.objects)
            {
                // An object belongs to the exit by its middle alone, however far it reaches out of
                // the zone. The halves round down: x 10 with width 5 gives 12.
                const int x = object.x + object.width / 2, y = object.y + object.height / 2;
                if (x < x1 || x >= x2 || y < y1 || y >= y2)
                    continue;
                // Paths are compared without their extensions, so a label and an object match even
                // if only one of them names it. An object whose picture carries two fitting labels
                // gives two signs.
                for (const LintManifest::Label& label : labels)
                    if (LintPicture::WithoutExtension(label.picture) ==
                            LintPicture::WithoutExtension(object.picture) &&
                        label.text.rfind(arrow, 0) == 0)
                        signs.push_back(label.text);
            }
            // Called even when no sign was found, since ExitsCarryArrows reports just those exits.
            visit(level, element, signs, arrow);
        });
}

// Whether the level is a location.
bool IsLocation(DataLint& lint, const std::string& path)
{
    // Both paths are folded because the one asked for comes from a zone's target or a detour,
    // whose letter case may differ from the manifest's.
    const auto& levels = lint.GetManifest().levels;
    return std::any_of(levels.begin(), levels.end(),
                       [&](const LintManifest::Level& level)
                       {
                           return LevelState::Folded(level.path) == LevelState::Folded(path) &&
                                  LevelTypeOf(level.type) == LevelType::Xo;
                       });
}

// Where a click on a zone takes the player: how ("exit" or "close-up", null for neither) and
// the titles of the place, one for each location the story's detours may make of a way (a
// comic scene or a game on the way aside).
struct Place
{
    const char* how = nullptr;
    std::vector<std::string> titles;
};

Place PlaceOf(DataLint& lint, const ZoneRecord& zone)
{
    if (!zone.itemName.empty())
        return {}; // it leads on only with its item, used there
    // The target is asked before the close-up, so a zone that has both counts as an exit.
    if (!zone.target.empty())
    {
        // Targets that are no locations add no title. If none is left, the place is still an
        // "exit" but has no titles, and a sign on it has nothing to disagree with.
        Place place{"exit", {}};
        for (const std::string& target : StoryRedirects::Targets(zone.target))
            if (IsLocation(lint, target))
                place.titles.push_back(PlaceNames::LevelTitle(lint, target));
        return place;
    }
    if (const char* closeUp = CXoBoard::CloseUpOf(zone.name))
        return {"close-up", {PlaceNames::CloseUpTitle(lint, closeUp)}};
    return {};
}

// The word of a zone's cursor number ("up", "magnifier"...); empty for an unknown number.
std::string CursorWord(int cursor)
{
    // A plain search from number to word, the reverse of what ZonesShowAPointer does with the
    // words in the file.
    for (const LevelFile::ZoneCursor& known : LevelFile::ZoneCursors())
        if (known.cursor == cursor)
            return known.word;
    return {};
}

// Whether the story state closes the zone (lists it as disabled).
bool ClosedBy(const LintManifest::State* state, const std::string& zone)
{
    // Without a state nothing counts as closed. The zone's name is compared exactly, letter case
    // included.
    return state && std::find(state->disabledZones.begin(), state->disabledZones.end(), zone) !=
                        state->disabledZones.end();
}

// A location as each story state the lint looks at leaves it, with the problems already reported
// for that location (each is reported once).
using LocationStateVisitor =
    std::function<void(const LintManifest::Level& level, const LintManifest::State* state,
                       const LevelState& shown, std::set<std::string>& reported)>;

void ForEachLocationState(DataLint& lint, const LocationStateVisitor& visit)
{
    const LintManifest& manifest = lint.GetManifest();
    for (const LintManifest::Level& level : manifest.levels)
    {
        if (LevelTypeOf(level.type) != LevelType::Xo)
            continue;
        // Made once for each location, outside the loop over states: a set made inside that loop
        // would repeat a lasting problem for each state.
        std::set<std::string> reported;
        // The LevelState is a temporary that ends with the visit, so a visitor may keep names out
        // of it but no pointers or references to its things or zones.
        for (const LintManifest::State* state : LevelState::States(manifest))
            visit(level, state, LevelState(lint, level, state), reported);
    }
}

} // namespace

// Three parts name background objects in three ways: the find list by its "image" attributes,
// container pairs by both of their ends, and terrain items by "name". All of them end in
// ObjectExists, which ignores the letter case of the name.
void LocationLint::ListedObjectsExist(DataLint& lint)
{
    ForEachPartElement(lint, "xo_objects",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           if (element.name != "Object")
                               return;
                           // The board takes every attribute naming an "image" as a target.
                           for (const XmlAttribute* attribute : element.attributes)
                               if (attribute->name.find("image") != std::string::npos)
                                   ObjectExists(lint, level, attribute->value, "the find list");
                       });
    ForEachPartElement(lint, "objects_in_containers",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           // Both ends must stand on the background, the thing hidden as well as
                           // the thing hiding it.
                           for (const char* attribute : {"object", "container"})
                               ObjectExists(lint, level, element.AttributeValue(attribute),
                                            "a container pair");
                       });
    ForEachPartElement(lint, "on_terrain_items",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           const std::string name = element.AttributeValue("name");
                           if (element.name == "Item" && !PlacedByTheStory(level, name))
                               ObjectExists(lint, level, name, "a terrain item");
                       });
}

// Only the elements that give an item are looked at. The find list's Object entries name
// background objects instead of picture files, and ListedObjectsExist deals with those.
void LocationLint::ItemPicturesExist(DataLint& lint)
{
    ForEachPartElement(lint, "xo_objects",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           if (element.name == "FoundItem")
                               ItemPicturesOf(lint, level.path, element);
                       });
    ForEachPartElement(lint, "on_terrain_items",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           if (element.name == "Item")
                               ItemPicturesOf(lint, level.path, element);
                       });
}

void LocationLint::CloseUpPicturesExist(DataLint& lint)
{
    ForEachCloseUp(
        lint,
        [&](const std::string& file, const XmlNode& root)
        {
            // Every root attribute whose name begins with "back" is read as a picture path, so an
            // attribute added under such a name for another purpose would be reported as a missing
            // picture.
            for (const XmlAttribute* attribute : root.attributes)
                if ((attribute->name.rfind("back", 0) == 0 || attribute->name == "foundItem") &&
                    !lint.PictureExists(attribute->value))
                    lint.Fail(file + ": close-up picture " + attribute->value + " is missing");
            // The item a close-up gives is a child element with pictures of its own, apart from
            // the root's "foundItem" picture checked above.
            if (const XmlNode* item = root.FindChild("FoundItem"))
                ItemPicturesOf(lint, file, *item);
        });
}

void LocationLint::LocationTextsExist(DataLint& lint)
{
    // The element's name is not asked here: TextsOf passes over those without a text attribute, so
    // the check also covers kinds of element added later.
    for (const char* part : {"xo_objects", "on_terrain_items"})
        ForEachPartElement(lint, part,
                           [&](const LintManifest::Level& level, const XmlNode& element)
                           { TextsOf(lint, level.path, element); });
    ForEachCloseUp(lint,
                   [&](const std::string& file, const XmlNode& root)
                   {
                       if (const XmlNode* item = root.FindChild("FoundItem"))
                           TextsOf(lint, file, *item);
                   });
}

// Works in two passes, because an object may be taken through either of two parts: first the names
// a player takes are gathered by level, then each effect of the level is held against the boxes of
// those objects.
void LocationLint::SparklesStayOffTakenObjects(DataLint& lint)
{
    std::map<std::string, std::set<std::string>> taken; // by level
    ForEachPartElement(lint, "xo_objects",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           if (element.name == "Object")
                               for (const XmlAttribute* attribute : element.attributes)
                                   if (attribute->name.find("image") != std::string::npos)
                                       taken[level.path].insert(LowerCaseCp1251(attribute->value));
                       });
    ForEachPartElement(lint, "on_terrain_items",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           if (element.name == "Item")
                               taken[level.path].insert(
                                   LowerCaseCp1251(element.AttributeValue("name")));
                       });
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        for (const LintManifest::Object& effect : level.objects)
        {
            if (effect.picture.find(".emt") == std::string::npos)
                continue;
            // The effect is tested by the middle of its box: one of 40 by 20 at (100, 50) is
            // tested at (120, 60). An effect that only brushes a taken object with its edge
            // passes.
            const int x = effect.x + effect.width / 2, y = effect.y + effect.height / 2;
            // A level that gives nothing gets an empty set here, which matches no object. The
            // right and bottom edges lie outside the box: an object at x 100 with width 30 covers
            // 100 to 129.
            for (const LintManifest::Object& object : level.objects)
                if (taken[level.path].count(object.name) && x >= object.x &&
                    x < object.x + object.width && y >= object.y && y < object.y + object.height)
                    lint.Fail(level.path + ": the effect " + effect.name + " lies on " +
                              object.name + ", which the player takes, and stays behind it");
        }
}

void LocationLint::FoundThingsKeepClearOfTheDetector(DataLint& lint)
{
    const LintPicture dial = LintPicture::Load(CXoBoard::kDetectorDialPicture);
    // The reach is worked out from the dial's size, so without the picture there is nothing to
    // measure and the rule passes.
    if (dial.Empty())
        return;
    // Depends on the dial alone, so one box serves for all levels.
    const Rect reach = CXoBoard::DetectorReach(dial.width, dial.height);
    ForEachPartElement(
        lint, "xo_objects",
        [&](const LintManifest::Level& level, const XmlNode& element)
        {
            if (element.name != "Object")
                return;
            for (const XmlAttribute* attribute : element.attributes)
            {
                if (attribute->name.find("image") == std::string::npos)
                    continue;
                const std::string name = LowerCaseCp1251(attribute->value);
                // No early end on a match: if several objects share the listed name, each one
                // within the reach is reported.
                for (const LintManifest::Object& object : level.objects)
                {
                    const Rect both =
                        Rect(object.x, object.y, object.width, object.height).Intersection(reach);
                    // Boxes that only share an edge have an intersection without width or height
                    // and do not count as overlapping.
                    if (object.name == name && both.width > 0 && both.height > 0)
                        lint.Fail(level.path + ": " + object.name +
                                  ", on the find list, lies where the detector's needle swings");
                }
            }
        });
}

void LocationLint::ZonesShowAPointer(DataLint& lint)
{
    const auto& known = LevelFile::ZoneCursors();
    ForEachPartElement(lint, "transfert_zones",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           const std::string cursor = element.AttributeValue("cursor");
                           // The element's name is folded but the cursor's word is not, so a word
                           // that differs from a known one only in letter case fails.
                           if (LowerCaseCp1251(element.name) == "zone" &&
                               std::none_of(known.begin(), known.end(),
                                            [&](const LevelFile::ZoneCursor& c)
                                            { return cursor == c.word; }))
                               lint.Fail(level.path + ": zone " + element.AttributeValue("name") +
                                         " names no cursor the game knows (\"" + cursor +
                                         "\"): the pointer vanishes over it");
                       });
}

void LocationLint::DialogZonesTakeAHeldItem(DataLint& lint)
{
    const std::vector<std::string> dialogZones = CXoBoard::DialogZones();
    ForEachPartElement(lint, "transfert_zones",
                       [&](const LintManifest::Level& level, const XmlNode& element)
                       {
                           const std::string name = element.AttributeValue("name");
                           // The count serves as a test for membership. Names are matched exactly,
                           // so a dialog zone spelt otherwise in the level file slips past this
                           // rule.
                           if (LowerCaseCp1251(element.name) == "zone" &&
                               std::count(dialogZones.begin(), dialogZones.end(), name) &&
                               element.AttributeValue("cursor") != "magnifier")
                               lint.Fail(level.path + ": zone " + name +
                                         " opens a dialog but drops a held item (its cursor is "
                                         "not \"magnifier\")");
                       });
}

void LocationLint::ItemZonesSayWhatTheyWant(DataLint& lint)
{
    ForEachPartElement(
        lint, "transfert_zones",
        [&](const LintManifest::Level& level, const XmlNode& element)
        {
            // For the two text attributes it is enough to be present; whether their text exists is
            // not asked here. A zone is also let off when the board itself speaks for that level
            // and item.
            const std::string item = element.AttributeValue("item_name");
            // A locked zone says its locked text.
            if (LowerCaseCp1251(element.name) != "zone" || item.empty() ||
                element.FindAttribute("locked_text") || element.FindAttribute("no_item_text") ||
                CXoBoard::SaysWhatItemZonesWant(level.path, item))
                return;
            lint.Fail(level.path + ": zone " + element.AttributeValue("name") + " takes the item " +
                      item + ", but a click without it says nothing (it has no \"no_item_text\")");
        });
}

void LocationLint::ExitsCarryArrows(DataLint& lint)
{
    ForEachExit(lint,
                [&](const LintManifest::Level& level, const XmlNode& zone,
                    const std::vector<std::string>& signs, const std::string& arrow)
                {
                    // The signs passed in already begin with the arrow of this exit's cursor. An
                    // exit whose only sign points another way therefore has none here and fails
                    // too.
                    if (signs.empty())
                        lint.Fail(level.path + ": the exit " + zone.AttributeValue("name") +
                                  " has no sign in it showing its way (" + arrow + ")");
                });
}

namespace
{

// Two locations of one title: a sign or a text naming it cannot tell them apart.
void TitlesAreOwn(DataLint& lint)
{
    std::map<std::string, std::string> levelOf; // a title's words -> its first location
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        // Untitled locations are left out, or they would all clash with each other over the empty
        // title.
        const std::string title = PlaceNames::LevelTitle(lint, level.path);
        if (LevelTypeOf(level.type) != LevelType::Xo || title.empty())
            continue;
        // The first location stays in the map when a title repeats: with three of one title, the
        // second and the third are both reported against the first.
        const auto [first, added] = levelOf.emplace(PlaceNames::Words(title), level.path);
        if (!added)
            lint.Fail(level.path + ": the title \"" + title + "\" is also " + first->second +
                      "'s, so a sign or a text naming it cannot tell the two places apart");
    }
}

} // namespace

void LocationLint::SignsNameTheirPlace(DataLint& lint)
{
    // The check below compares words, so a sign with a title that two places share would pass for
    // either of them. Shared titles are reported for this reason.
    TitlesAreOwn(lint);
    const LintManifest& manifest = lint.GetManifest();
    // Gathered over all of the manifest's states before any zone is judged. A zone locked in one
    // state and unlocked by another is still checked; one that no state unlocks is skipped while
    // locked.
    std::set<std::string> unlocked; // zones some state unlocks
    for (const LintManifest::State& state : manifest.states)
        unlocked.insert(state.unlockedZones.begin(), state.unlockedZones.end());
    ForEachLocationState(
        lint,
        [&](const LintManifest::Level& level, const LintManifest::State*, const LevelState& shown,
            std::set<std::string>& reported)
        {
            for (const LevelState::Thing& thing : shown.Things())
                for (const ZoneRecord& zone : shown.Zones())
                {
                    // A zone off or locked now may lead there at another moment of the story.
                    const bool shut = zone.locked && !unlocked.count(zone.name);
                    // A sign belongs to a zone when its middle lies in the zone's box. Zones may
                    // overlap, and the sign is then held against each of them.
                    const Place place = PlaceOf(lint, zone);
                    if (thing.backdrop || shut || !place.how ||
                        !zone.rect.Contains(thing.MiddleX(), thing.MiddleY()))
                        continue;
                    // The sign has to fit every title of the place. If a detour gives a way two
                    // titles, a sign that fits only the first is reported for the second. The key
                    // joins sign, zone and title, so each such mismatch is told once.
                    for (const LintManifest::Label* label : thing.labels)
                        for (const std::string& title : place.titles)
                            if (!PlaceNames::Names(label->text, title) &&
                                reported.insert(label->text + " " + zone.name + " " + title).second)
                                lint.Fail(level.path + ": the sign \"" + label->text +
                                          "\" names a place, but its " + place.how + " " +
                                          zone.name + " leads to \"" + title + "\"");
                }
        });
}

void LocationLint::ArrowSignsLeadSomewhere(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    // This list, reachable and shown run side by side by index. A higher index is read as a later
    // moment of the story, so the order that States returns matters here.
    const std::vector<const LintManifest::State*> states = LevelState::States(manifest);
    std::vector<std::set<std::string>> reachable;
    for (const LintManifest::State* state : states)
        reachable.push_back(LevelState::Reachable(lint, state));
    for (const LintManifest::Level& level : manifest.levels)
    {
        if (LevelTypeOf(level.type) != LevelType::Xo)
            continue;
        // All states are built before any is judged, because a sign in one state may be excused by
        // a way that opens in a later one.
        std::vector<LevelState> shown;
        for (const LintManifest::State* state : states)
            shown.emplace_back(lint, level, state);
        // Whether the way at that place of the zone list is open in that state or a later one.
        const auto opens = [&](size_t from, size_t way)
        {
            // An index is taken as the same zone in every state, so the zone lists must keep their
            // order from state to state. The size check covers a state whose list is shorter.
            for (size_t i = from; i < shown.size(); ++i)
                if (way < shown[i].Zones().size() && shown[i].Zones()[way].enabled &&
                    !shown[i].Zones()[way].locked)
                    return true;
            return false;
        };
        std::set<std::string> reported;
        for (size_t i = 0; i < states.size(); ++i)
        {
            // A location the player cannot get to in that state is not judged for it; its signs
            // may still be judged in another state.
            if (!reachable[i].count(LevelState::Folded(level.path)))
                continue;
            const std::vector<ZoneRecord>& zones = shown[i].Zones();
            for (const LevelState::Thing& thing : shown[i].Things())
                for (const LintManifest::Label* label : thing.labels)
                {
                    // A way still shut that the story has not closed may open within a
                    // chapter; one the story closed stays shut unless a later state opens it.
                    bool leads = false, under = false, closed = false;
                    // The loop runs through all zones without stopping, since several ways may lie
                    // under one sign and a single open one is enough to clear it.
                    for (size_t way = 0; way < zones.size(); ++way)
                    {
                        // Only a zone that leads to a level and has an arrow for a cursor counts
                        // as a way; a close-up or a plain thing under the sign does not.
                        if (zones[way].target.empty() ||
                            PlaceNames::Arrow(CursorWord(zones[way].cursor)).empty() ||
                            !zones[way].rect.Contains(thing.MiddleX(), thing.MiddleY()))
                            continue;
                        under = true;
                        leads = leads || opens(i, way);
                        closed = closed || ClosedBy(states[i], zones[way].name);
                    }
                    // Take a sign over one locked way. If the state does not list the way as
                    // disabled, under is true and closed is false, so the sign passes. If the
                    // state does list it and no later state opens it, closed is true and the sign
                    // fails. A sign with no way under it fails at once.
                    if (PlaceNames::ShowsAWay(label->text) && !leads && (!under || closed) &&
                        reported.insert(label->text).second)
                        lint.Fail(level.path + ": the sign \"" + label->text +
                                  "\" shows a way, but no way under it is open " +
                                  LevelState::Describe(states[i]) + " or later");
                }
        }
    }
}

void LocationLint::WaysAndTheirSignsAgree(DataLint& lint)
{
    ForEachExit(
        lint,
        [&](const LintManifest::Level& level, const XmlNode& zone,
            const std::vector<std::string>& signs, const std::string&)
        {
            // A way without a "text" attribute gets an empty tooltip, which passes: the rule asks
            // that the two agree, not that there is a tooltip.
            const XmlAttribute* id = zone.FindAttribute("text");
            const std::wstring tooltip =
                id ? lint.Texts().Lookup(std::atoi(id->value.c_str())) : L"";
            // Each sign is held against the tooltip separately, so a way with two signs of
            // different places fails for at least the one its tooltip does not name.
            for (const std::string& sign : signs)
            {
                // Only what Head keeps of the sign is looked for in the tooltip, put into the form
                // Words gives. It is then widened, as the game's texts are wide strings and the
                // manifest's are UTF-8.
                const std::string place = PlaceNames::Words(PlaceNames::Head(sign));
                if (!tooltip.empty() && !ThingNames::Names(tooltip, Platform::Utf8ToWide(place)))
                    lint.Fail(level.path + ": the tooltip \"" + Platform::WideToUtf8(tooltip) +
                              "\" of the way " + zone.AttributeValue("name") +
                              " does not name the place its sign \"" + sign + "\" names");
            }
        });
}

void LocationLint::SignsNameOnePlaceEach(DataLint& lint)
{
    ForEachLocationState(
        lint,
        [&](const LintManifest::Level& level, const LintManifest::State* state,
            const LevelState& shown, std::set<std::string>& reported)
        {
            // Made anew for each state: two signs for one place clash only if they show at the
            // same moment, so a sign that replaces another in a later state is fine.
            std::map<std::string, std::string> signOf; // the place's words -> the first sign
            for (const LevelState::Thing& thing : shown.Things())
                for (const LintManifest::Label* label : thing.labels)
                {
                    if (!PlaceNames::ShowsAWay(label->text))
                        continue;
                    // The key is the sign in the form Words gives, while the value keeps the sign
                    // as written for the message.
                    const auto [first, added] =
                        signOf.emplace(PlaceNames::Words(label->text), label->text);
                    // Remembered by place, not by pair of signs: a third sign for the same place,
                    // or the same two in a later state, adds no message.
                    if (!added && reported.insert(first->first).second)
                        lint.Fail(level.path + ": the signs \"" + first->second + "\" and \"" +
                                  label->text + "\" name the same place, " +
                                  LevelState::Describe(state));
                }
        });
}

void LocationLint::SignsAreCapitalised(DataLint& lint)
{
    // One set for the whole manifest, as labels are listed by picture and not by level. A text
    // written on several pictures is reported once, with the first of them.
    std::set<std::string> reported;
    for (const LintManifest::Label& label : lint.GetManifest().labels)
    {
        if (!PlaceNames::ShowsAWay(label.text))
            continue;
        // Widened first, because the letter tests take whole characters, and a letter outside
        // ASCII is several bytes in UTF-8.
        const std::wstring words = Platform::Utf8ToWide(label.text);
        // What stands before the first letter, such as an arrow, a space or a digit, is passed
        // over, and a text without letters passes. Which characters count as letters, and as lower
        // case, depends on the C locale in force.
        const auto first =
            std::find_if(words.begin(), words.end(),
                         [](wchar_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; });
        if (first != words.end() && std::iswlower(static_cast<wint_t>(*first)) &&
            reported.insert(label.text).second)
            lint.Fail("the sign \"" + label.text + "\" of " + label.picture +
                      " begins in lower case, where signs name their place with a capital");
    }
}

// Goes over the boxes of things the story has taken away and asks which zone still answers there.
// A point counts only when nothing else is drawn at it now, so a thing put in the old one's place
// clears the spot it covers.
void LocationLint::ZonesKeepOffPlacesLeftEmpty(DataLint& lint)
{
    // Looked at every few pixels of where a thing stood.
    constexpr int kSpacing = 4;
    ForEachLocationState(
        lint,
        [&](const LintManifest::Level& level, const LintManifest::State* state,
            const LevelState& shown, std::set<std::string>& reported)
        {
            // A box of 10 by 10 is looked at in nine points, at offsets 0, 4 and 8 each way. The
            // loops do not stop at the first hit, because different zones may answer in different
            // parts of the box.
            for (const LevelState::Thing& gone : shown.TakenAway())
                for (int y = gone.box.y; y < gone.box.y + gone.box.height; y += kSpacing)
                    for (int x = gone.box.x; x < gone.box.x + gone.box.width; x += kSpacing)
                    {
                        // The zone that answers there, when nothing is drawn there now.
                        const ZoneRecord* zone =
                            DrawnNear(shown, x, y) ? nullptr : shown.ZoneAt(x, y);
                        // A zone without a text has nothing to say there and passes. The key pairs
                        // zone and thing, so the many points of one box give one message.
                        if (zone && !zone->text.empty() &&
                            reported.insert(zone->name + " " + gone.name).second)
                            lint.Fail(level.path + ": the zone " + zone->name + " (\"" +
                                      Platform::WideToUtf8(zone->text) + "\") answers where " +
                                      gone.name + " stood, where nothing is drawn " +
                                      LevelState::Describe(state));
                    }
        });
}

void LocationLint::ZonesLieOverWhatTheyName(DataLint& lint)
{
    // How far past what is drawn a zone may answer: a thing's zone has only the thing; a way's
    // reaches a little further round its sign, where its arrow shows. Looked at every few pixels.
    constexpr int kThingSlip = 16;
    constexpr int kWaySlip = 40;
    constexpr int kSpacing = 4;
    ForEachLocationState(
        lint,
        [&](const LintManifest::Level& level, const LintManifest::State* state,
            const LevelState& shown, std::set<std::string>& reported)
        {
            // On true, x and y are left at the first point that fails, for the message to print.
            // Only points where ZoneAt returns this very zone are judged, so a part of it that
            // another zone answers for is not held against it.
            const auto answersAwayFromDrawn = [&](const ZoneRecord& zone, int slip, int& x, int& y)
            {
                for (y = zone.rect.y; y < zone.rect.y + zone.rect.height; y += kSpacing)
                    for (x = zone.rect.x; x < zone.rect.x + zone.rect.width; x += kSpacing)
                        if (shown.ZoneAt(x, y) == &zone && !DrawnNear(shown, x, y, slip))
                            return true;
                return false;
            };
            // Must stay a reference: the check above compares the zone's address with the one
            // ZoneAt returns, which a copy would not match.
            for (const ZoneRecord& zone : shown.Zones())
            {
                // An arrow picture marks a way. Beside a thing whose box begins at x 100, a zone
                // without an arrow may answer from x 84 on, and one with an arrow from x 60 on.
                const int slip = zone.arrowImage.empty() ? kThingSlip : kWaySlip;
                int x = 0, y = 0;
                // The quick tests come first, so that the walk over the zone's points is spared
                // for zones without a text and for those reported in an earlier state.
                if (zone.text.empty() || reported.count(zone.name) ||
                    !answersAwayFromDrawn(zone, slip, x, y))
                    continue;
                // Entered only after a failure: a zone that is fine in this state still has to be
                // looked at in the next.
                reported.insert(zone.name);
                lint.Fail(level.path + ": the zone " + zone.name + " (\"" +
                          Platform::WideToUtf8(zone.text) + "\") answers at " + std::to_string(x) +
                          " " + std::to_string(y) + ", more than " + std::to_string(slip) +
                          " pixels from anything drawn, " + LevelState::Describe(state));
            }
        });
}

void LocationLint::UnlabelledThingsArePartsOfLabelledOnes(DataLint& lint)
{
    // Pixels between a part and its thing that still read as touching.
    constexpr int kTouch = 2;
    ForEachLocationState(
        lint,
        [&](const LintManifest::Level& level, const LintManifest::State* state,
            const LevelState& shown, std::set<std::string>& reported)
        {
            for (const LevelState::Thing& part : shown.Things())
            {
                // The zone is looked up at the part's middle only, so a zone that covers just an
                // edge of the part does not count as answering on it.
                const ZoneRecord* zone = shown.ZoneAt(part.MiddleX(), part.MiddleY());
                // Without a zone, or with one that has no text, a click on the part names nothing,
                // and the part cannot be mistaken for a thing with a name of its own.
                if (!part.labels.empty() || part.backdrop || part.added || !zone ||
                    zone->text.empty() || reported.count(part.name))
                    continue;
                // Growing the part alone is enough to bridge a small gap. A part at x 10 with
                // width 40 reaches over x 8 to 51 once grown, so a thing that starts at x 51
                // shares a column with it.
                const Rect reach = Grown(part.box, kTouch);
                // Touching is not passed on: a part that meets a labelled thing only through
                // another unlabelled part is still reported.
                const auto touches = [&](const LevelState::Thing& thing)
                {
                    const Rect both = reach.Intersection(thing.box);
                    return &thing != &part && !thing.backdrop && !thing.labels.empty() &&
                           both.width > 0 && both.height > 0;
                };
                if (std::any_of(shown.Things().begin(), shown.Things().end(), touches))
                    continue;
                // Remembered by the part's name, so a part left alone in several states is told
                // once, with the first state in which it was found.
                reported.insert(part.name);
                lint.Fail(level.path + ": " + part.name +
                          " has no label and touches no labelled thing, yet the zone " +
                          zone->name + " answers on it: it looks like a thing of its own, " +
                          LevelState::Describe(state));
            }
        });
}

} // namespace Vorn
