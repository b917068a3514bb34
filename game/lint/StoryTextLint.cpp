/*
 * Cross-checks the story's items, zones, picture labels and texts and reports mismatches through
 * DataLint::Fail, going on after a failure. A StoryTextLint rule reads the manifest, the part
 * files and the texts through the DataLint it is given, builds its own tables with the helpers
 * (given items, zones, labels by picture, words by location) and then walks them. The rules share
 * no tables, so they do not depend on the order they are called in. Some leave a case to another,
 * though: an item with no declaration is reported by ItemsHaveOneName and passed over by the rest.
 */
#include "game/lint/StoryTextLint.h"

#include "framework/core/Strings.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/location/StartHelpPanel.h"
#include "game/lint/DataLint.h"
#include "game/lint/LintParts.h"
#include "game/lint/LintPicture.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "game/services/XmlNode.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace Vorn
{

namespace
{

// An item as the story gives it: by a find list, as a terrain item, in a close-up or by the
// code (its texts and pictures then in its declaration).
struct GivenItem
{
    // The key that ties this entry to its declaration in the manifest.
    std::string name;
    // The path of the file that gives the item, or "the code"; PlacesGiving tells the two apart by
    // the .xml extension.
    std::string where;
    // Ids of the found text and of the inventory label; a missing attribute becomes 0.
    int text = 0, itemText = 0;
    std::vector<std::string> pictures; // icon, big picture, the close-up's picture of it
    std::string icon;                  // the picture in the item bar
};

// Reads one story element. A missing picture attribute adds no entry to the pictures, while the
// icon is stored as it comes and CheckGivenItem tests it for being empty.
GivenItem ItemOf(const std::string& where, const XmlNode& element)
{
    GivenItem item;
    item.name = element.AttributeValue("name");
    item.where = where;
    item.text = std::atoi(element.AttributeValue("text").c_str());
    item.itemText = std::atoi(element.AttributeValue("item_text").c_str());
    for (const char* picture : {"item_image", "image"})
        if (const XmlAttribute* path = element.FindAttribute(picture))
            item.pictures.push_back(path->value);
    item.icon = element.AttributeValue("item_image");
    return item;
}

// Gathers the items from two sources: the story's elements first, then the declarations that carry
// an item text. Nothing merges equal names, so an item given in two places has two entries and the
// callers judge each giving by itself.
std::vector<GivenItem> GivenItems(DataLint& lint)
{
    std::vector<GivenItem> items;
    LintParts::ForEachGivenItem(
        lint,
        [&](const std::string& where, const XmlNode& element, const XmlNode* closeUp)
        {
            items.push_back(ItemOf(where, element));
            // The close-up's picture goes onto the entry pushed just above. closeUp may be null,
            // and then there is no such picture.
            if (const XmlAttribute* picture =
                    closeUp ? closeUp->FindAttribute("foundItem") : nullptr)
                items.back().pictures.push_back(picture->value);
        });
    // A declaration with an item text of its own stands for an item the code hands over. Without
    // this pass ItemsHaveOneName would report it as never given. The braces fill GivenItem in the
    // order of its fields, so a change to that order has to be made here too.
    for (const LintManifest::Item& declared : lint.GetManifest().items)
        if (!declared.itemText.empty())
            items.push_back({declared.name,
                             "the code",
                             std::atoi(declared.text.c_str()),
                             std::atoi(declared.itemText.c_str()),
                             {declared.itemImage, declared.image},
                             declared.itemImage});
    return items;
}

// The labels written on each picture (by its path without extension), frame numbers aside.
std::map<std::string, std::vector<std::string>> LabelsByPicture(const LintManifest& manifest)
{
    std::map<std::string, std::vector<std::string>> labels;
    // WithoutExtension makes the key, so a lookup has to pass its path through the same call or it
    // will miss.
    for (const LintManifest::Label& label : manifest.labels)
        if (!label.frameNumber)
            labels[LintPicture::WithoutExtension(label.picture)].push_back(label.text);
    return labels;
}

// Tells a label with words from one of digits or signs: "1887" has no letter, "wheel 1" has. The
// text is widened first because iswalpha takes a whole character and not a UTF-8 byte.
bool HasLetters(const std::string& text)
{
    const std::wstring wide = Platform::Utf8ToWide(text);
    return std::any_of(wide.begin(), wide.end(), [](wchar_t c) { return std::iswalpha(c); });
}

std::string Quoted(const std::wstring& text)
{
    return "\"" + Platform::WideToUtf8(text) + "\"";
}

// A text that says what a place wants ("a key would open it", "it needs feed").
bool SaysWhatItWants(const std::wstring& text)
{
    // One of these words is enough, so this list decides which texts the rules on wants look at.
    // PlacesOfItemsHoldEitherWay adds a few words of its own.
    static const wchar_t* const kWants[] = {L"would", L"need",     L"needs", L"want",
                                            L"wants", L"asks for", L"might"};
    return std::any_of(std::begin(kWants), std::end(kWants),
                       [&](const wchar_t* word) { return ThingNames::Names(text, word); });
}

// The item named by where it comes from ("the ladder from the stall", "the key found in the
// barn") is named truly whether it lies there, is in the bar or is used.
bool NamesByOrigin(const std::wstring& text, const std::wstring& called, const std::wstring& place)
{
    const std::wstring head = ThingNames::HeadNoun(called);
    // For the name "ladder" this looks for "ladder from" and "ladder found". The place has to
    // stand in the same clause, so a place mentioned elsewhere in the text is not taken for the
    // origin. An empty head is left out, since head + link would then be just " from" and could
    // match without the item.
    for (const std::wstring& clause : ThingNames::Clauses(text))
        for (const wchar_t* link : {L" from", L" found"})
            if (ThingNames::Names(clause, place) &&
                (ThingNames::Names(clause, called + link) ||
                 (!head.empty() && ThingNames::Names(clause, head + link))))
                return true;
    return false;
}

// A text shown at a place until an item is used there, which says what the place wants, names
// the item by its one name (which the notes then place) or the place where it lies.
void WantingTextsNameTheirItems(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::string disabled = "disabled:";
    for (const LintManifest::TextState& state : manifest.textStates)
    {
        // rfind from position 0 is a prefix test: "disabled:gate" passes and leaves the zone name
        // "gate". States that end in some other way name no zone here and are skipped.
        if (state.until.rfind(disabled, 0) != 0)
            continue;
        const std::string zone = state.until.substr(disabled.size());
        const std::wstring text = lint.Texts().Lookup(state.id);
        if (!SaysWhatItWants(text))
            continue;
        // Each item used at the zone is judged by itself, so a zone that takes two items can fail
        // twice for one text. An item with no foundAt is skipped, as there would be no place to
        // offer in its stead.
        for (const LintManifest::Item& item : manifest.items)
            if (std::find(item.usedAt.begin(), item.usedAt.end(), zone) != item.usedAt.end() &&
                !item.foundAt.empty() &&
                !ThingNames::Names(text, Platform::Utf8ToWide(item.called)) &&
                !ThingNames::Names(text, Platform::Utf8ToWide(item.foundAt)))
                lint.Fail("the text " + std::to_string(state.id) + " " + Quoted(text) + " of " +
                          zone + " says what it wants but names neither the " + item.called +
                          " used there nor where it lies (" + item.foundAt + ")");
    }
}

// A zone as its level's zones file gives it: its level, rectangle, tooltip and locked text.
struct ZoneEntry
{
    // Borrowed from the walk over the levels and not owned. Zones sets it on the entries it makes,
    // so readers use it without a test for null.
    const LintManifest::Level* level = nullptr;
    std::string name;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Text ids, 0 for a missing attribute: text is the tooltip, the other two are what the zone
    // answers when it refuses.
    int text = 0, lockedText = 0, noItemText = 0;
    std::string itemName;      // the item it takes
    bool underAnother = false; // its middle lies in a zone listed before it

    // The left and top edges count, the right and bottom ones do not: with x1 10 and x2 20, x from
    // 10 to 19 is inside. A zone without a rectangle has four zeros and holds no point.
    bool Holds(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// Keeps the zones in the order they are read, which others rely on: underAnother looks only at
// earlier zones, and CheckUsePlaces takes the first entry with a given name.
std::vector<ZoneEntry> Zones(DataLint& lint)
{
    std::vector<ZoneEntry> zones;
    const LintManifest::Level* last = nullptr;
    size_t levelStart = 0;
    LintParts::ForEachPartElement(
        lint, "transfert_zones",
        [&](const LintManifest::Level& level, const XmlNode& element)
        {
            if (LowerCaseCp1251(element.name) != "zone")
                return;
            // levelStart marks where the current level's zones begin, so rectangles of different
            // levels are not compared. This needs a level's elements to arrive together and as the
            // same Level object, since a new level is told by its address.
            if (&level != last)
            {
                last = &level;
                levelStart = zones.size();
            }
            ZoneEntry zone;
            zone.level = &level;
            zone.name = element.AttributeValue("name");
            // Reads x1, y1, x2 and y2 in that order, parted by blanks. A missing or unreadable
            // number ends the reading and leaves the rest at 0.
            std::istringstream(element.AttributeValue("rect")) >> zone.x1 >> zone.y1 >> zone.x2 >>
                zone.y2;
            zone.text = std::atoi(element.AttributeValue("text").c_str());
            zone.lockedText = std::atoi(element.AttributeValue("locked_text").c_str());
            zone.noItemText = std::atoi(element.AttributeValue("no_item_text").c_str());
            zone.itemName = element.AttributeValue("item_name");
            // Only the middle is tested: a zone "100 100 200 140" is tested at 150, 120 and counts
            // as under another when an earlier zone of its level holds that point, even if its
            // edges lie free. The zone is added after the test, or it would find itself.
            const int x = (zone.x1 + zone.x2) / 2, y = (zone.y1 + zone.y2) / 2;
            zone.underAnother =
                std::any_of(zones.begin() + static_cast<long>(levelStart), zones.end(),
                            [&](const ZoneEntry& z) { return z.Holds(x, y); });
            zones.push_back(zone);
        });
    return zones;
}

// The labels of the objects whose middle lies in the zone.
std::vector<std::string> LabelsOn(const ZoneEntry& zone,
                                  const std::map<std::string, std::vector<std::string>>& labels)
{
    std::vector<std::string> on;
    // An object at x 40 with width 20 is tested at x 50, so one that only reaches over the zone's
    // edge is left out. An object whose picture has no labels adds nothing.
    for (const LintManifest::Object& object : zone.level->objects)
        if (zone.Holds(object.x + object.width / 2, object.y + object.height / 2))
            if (const auto found = labels.find(LintPicture::WithoutExtension(object.picture));
                found != labels.end())
                on.insert(on.end(), found->second.begin(), found->second.end());
    return on;
}

// The whole label has to be the name, not just contain it. A label without letters, such as a bare
// number, names nothing and is not compared.
void CheckPictureLabels(DataLint& lint, const std::string& item, const std::wstring& called,
                        const std::string& picture, const std::vector<std::string>& labels)
{
    for (const std::string& label : labels)
        if (HasLetters(label) && !ThingNames::Same(Platform::Utf8ToWide(label), called))
            lint.Fail(picture + ": the label \"" + label + "\" names the " + item + " " +
                      Quoted(called) + " otherwise");
}

// Holds one giving of an item against its declared name. The inventory label has to be the name
// itself, while the found text only has to contain it.
void CheckGivenItem(DataLint& lint, const GivenItem& item, const LintManifest::Item& declared,
                    const std::map<std::string, std::vector<std::string>>& labels)
{
    const std::wstring called = Platform::Utf8ToWide(declared.called);
    const GameTexts& texts = lint.Texts();
    const std::string what =
        item.where + ": the item " + item.name + ", called " + Quoted(called) + ",";
    if (!ThingNames::Same(texts.Lookup(item.itemText), called))
        lint.Fail(what + " has the inventory label " + Quoted(texts.Lookup(item.itemText)));
    if (!ThingNames::Names(texts.Lookup(item.text), called))
        lint.Fail(what + " is not named by its found text " + Quoted(texts.Lookup(item.text)));
    // Labels on the item's pictures are optional here: a picture without an entry is passed over.
    for (const std::string& picture : item.pictures)
        if (const auto found = labels.find(LintPicture::WithoutExtension(picture));
            found != labels.end())
            CheckPictureLabels(lint, item.name, called, picture, found->second);
    // The icon is the one picture that has to carry a label. Whether the label reads right was
    // settled in the loop above, because both makers of a GivenItem put the icon among its
    // pictures too.
    if (!item.icon.empty() && !labels.count(LintPicture::WithoutExtension(item.icon)))
        lint.Fail(what + " has the icon " + item.icon + ", which carries no name");
}

// Every labelled picture named after the item (the board objects and the pictures of it the
// story shows) reads the item's name.
void CheckPicturesNamedAfter(DataLint& lint, const LintManifest::Item& declared,
                             const std::map<std::string, std::vector<std::string>>& labels)
{
    // The keys already lack an extension, so the bare file name is the stem: "images/items/Key"
    // belongs to the item "key" whatever its folder and case.
    const std::string stem = LowerCaseCp1251(declared.name);
    for (const auto& [picture, texts] : labels)
        if (LowerCaseCp1251(std::filesystem::path(picture).filename().string()) == stem)
            CheckPictureLabels(lint, declared.name, Platform::Utf8ToWide(declared.called), picture,
                               texts);
}

// Takes two views of each zone where the item is used: the manifest's zone for the name the texts
// call it by, and the ZoneEntry for its tooltip and rectangle. Both have to exist before the name
// can be checked.
void CheckUsePlaces(DataLint& lint, const LintManifest::Item& declared,
                    const std::vector<ZoneEntry>& zones,
                    const std::map<std::string, std::vector<std::string>>& labels)
{
    for (const std::string& name : declared.usedAt)
    {
        const LintManifest::Zone* zone = lint.GetManifest().FindZone(name);
        // A name that occurs on several levels is judged by the entry read first.
        const auto entry = std::find_if(zones.begin(), zones.end(),
                                        [&](const ZoneEntry& z) { return z.name == name; });
        if (!zone || entry == zones.end())
        {
            lint.Fail("the item " + declared.name + " is used at the zone " + name +
                      ", which no level has");
            continue;
        }
        const std::wstring called = Platform::Utf8ToWide(zone->called);
        if (called.empty())
        {
            lint.Fail(entry->level->path + ": the zone " + name + ", where the item " +
                      declared.name + " is used, has no name in the texts (\"called\")");
            continue;
        }
        // The labels come from the objects whose middle the zone holds, so moving a sign or
        // changing the rectangle can alter the result of this check.
        const std::vector<std::string> on = LabelsOn(*entry, labels);
        if (!ThingNames::Names(lint.Texts().Lookup(entry->text), called) &&
            std::none_of(on.begin(), on.end(),
                         [&](const std::string& label)
                         { return ThingNames::Names(Platform::Utf8ToWide(label), called); }))
            lint.Fail(entry->level->path + ": the zone " + name + " is called " + Quoted(called) +
                      ", but neither its tooltip nor a label on it says so");
    }
}

// The words of a name, each in the singular.
std::wstring Singular(const std::wstring& name)
{
    std::wstring words = ThingNames::Words(name);
    // Counts on Words to put a space at each end of the name, so the last word is folded too: "
    // wheels " becomes " wheel ". One s goes per word, since the search resumes at the space: "
    // glass " becomes " glas ". Such a form is no real singular, so compare it only with another
    // result of this function.
    for (size_t end = words.find(L"s "); end != std::wstring::npos; end = words.find(L"s ", end))
        words.erase(end, 1);
    return words;
}

// A name on a thing that gives the item, when it speaks of the item (shares a word with its
// name), is the item's name, or the several things that make it ("Stickers" of a "sticker with
// a code").
void CheckGiverName(DataLint& lint, const std::string& what, const std::wstring& name,
                    const LintManifest::Item& declared)
{
    const std::wstring called = Platform::Utf8ToWide(declared.called);
    // A name passes if it shares no word with the item's, contains the item's name, or in the
    // singular starts the item's. For "stickers" the last test finds " sticker " at the start of "
    // sticker with a code "; the closing space keeps a mere part of a word from matching.
    if (ThingNames::ShareAWord(name, called) && !ThingNames::Names(name, called) &&
        Singular(called).rfind(Singular(name), 0) != 0)
        lint.Fail(what + " " + Quoted(name) + " gives the item " + declared.name + " " +
                  Quoted(called) + ", which it names otherwise");
}

// What gives the item names it as the item: the lines of the find list that gives it, and the
// zones that open the close-up that gives it (their tooltips and the labels on them) with the
// close-up's own title.
void CheckGivers(DataLint& lint, const GivenItem& item, const LintManifest::Item& declared,
                 const std::vector<ZoneEntry>& zones,
                 const std::map<std::string, std::vector<std::string>>& labels)
{
    // The lines of the find list are all held against the item, whichever line leads to it.
    // CheckGiverName then speaks up only for those that share a word with its name.
    LintParts::ForEachPartElement(
        lint, "xo_objects",
        [&](const LintManifest::Level& level, const XmlNode& element)
        {
            if (level.path == item.where && element.name == "Object")
                CheckGiverName(
                    lint, level.path + ": the list line",
                    lint.Texts().Lookup(std::atoi(element.AttributeValue("text").c_str())),
                    declared);
        });
    for (const ZoneEntry& zone : zones)
    {
        // CloseUpOf may return null, so that is tested before the paths are compared. Both paths
        // are folded to lower case, unlike the level path above, which has to match exactly.
        const char* closeUp = CXoBoard::CloseUpOf(zone.name);
        if (!closeUp || LowerCaseCp1251(closeUp) != LowerCaseCp1251(item.where))
            continue;
        const std::string what = zone.level->path + ": the zone " + zone.name + "'s";
        CheckGiverName(lint, what + " tooltip", lint.Texts().Lookup(zone.text), declared);
        for (const std::string& label : LabelsOn(zone, labels))
            CheckGiverName(lint, what + " label", Platform::Utf8ToWide(label), declared);
        // Being inside the loop, the title is checked once for each zone that opens the close-up,
        // and not at all when no zone does.
        CheckGiverName(lint, item.where + ": the title",
                       Platform::Utf8ToWide(PlaceNames::CloseUpTitle(lint, item.where)), declared);
    }
}

// A line's text and an object's label name the same thing: one object's label is the line's
// text, several objects' labels are its singular with a number ("wheel 1" of "Wheels", "piece
// of a photo 1" of "Pieces of a photo").
bool LineNamesLabel(const std::wstring& line, const std::string& label, bool several)
{
    const std::wstring wide = Platform::Utf8ToWide(label);
    if (!several)
        return ThingNames::Same(line, wide);
    std::wstring words = ThingNames::Words(wide);
    // Strips the number at the end: " piece of a photo 1 " loses the 1, then the space before it,
    // and leaves " piece of a photo ". The last character but one is looked at because the last is
    // the closing space, which has to stay for Singular to find "s ".
    while (words.size() > 1 && (words[words.size() - 2] == L' ' ||
                                std::iswdigit(static_cast<wint_t>(words[words.size() - 2]))))
        words.erase(words.size() - 2, 1);
    return Singular(line) == Singular(words);
}

// The names of the place that gives the item: where the story gives it, the place's title (its
// head names it too); for a close-up's item also the title and the zone of each level that opens
// the close-up. None for an item the code makes.
std::vector<std::string> PlacesGiving(DataLint& lint, const GivenItem& item,
                                      const std::vector<ZoneEntry>& zones)
{
    std::vector<std::string> places;
    // An item from GivenItems' second source has "the code" here, which has no .xml extension. The
    // empty result makes ItemsSayWhereTheyLie skip the comparison.
    if (std::filesystem::path(item.where).extension() != ".xml")
        return places;
    // A location's title settles the matter alone. When there is none, the path is tried as a
    // close-up.
    if (const std::string title = PlaceNames::LevelTitle(lint, item.where); !title.empty())
        return {title};
    if (const std::string title = PlaceNames::CloseUpTitle(lint, item.where); !title.empty())
        places.push_back(title);
    // A close-up may be opened from several levels, and the caller is content if one entry fits,
    // so all the candidates are gathered. A close-up title, if there is one, comes first because
    // the failure message quotes the front entry.
    for (const ZoneEntry& zone : zones)
    {
        const char* closeUp = CXoBoard::CloseUpOf(zone.name);
        if (!closeUp || LowerCaseCp1251(closeUp) != LowerCaseCp1251(item.where))
            continue;
        places.push_back(PlaceNames::LevelTitle(lint, zone.level->path));
        if (const LintManifest::Zone* named = lint.GetManifest().FindZone(zone.name))
            places.push_back(named->called);
    }
    return places;
}

// The places where the item is used, as the texts name them.
std::vector<std::wstring> UsePlaces(const LintManifest& manifest, const LintManifest::Item& item)
{
    std::vector<std::wstring> places;
    // A zone that is missing or has no name is left out, as CheckUsePlaces reports it. With an
    // empty result FoundTextsSayWhatThingsAreFor drops its question about the place.
    for (const std::string& name : item.usedAt)
        if (const LintManifest::Zone* zone = manifest.FindZone(name); zone && !zone->called.empty())
            places.push_back(Platform::Utf8ToWide(zone->called));
    return places;
}

// Words that make a text true for only a part of the story. The message of PassingStatesAreTied
// quotes the first one that fits in this order, not in the order of the text.
const wchar_t* const kPassingWords[] = {L"now",     L"still",    L"yet",      L"already",
                                        L"anymore", L"any more", L"no longer"};

} // namespace

// Goes both ways: from each giving to its declaration, then from each declaration back to the
// givings. The set of given names links the two loops, so the first has to finish before the
// second asks it.
void StoryTextLint::ItemsHaveOneName(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const auto labels = LabelsByPicture(manifest);
    const std::vector<ZoneEntry> zones = Zones(lint);
    std::set<std::string> given;
    for (const GivenItem& item : GivenItems(lint))
    {
        given.insert(item.name);
        // The checks below compare with the declared name, so without a declaration there is
        // nothing left to do for this item.
        const LintManifest::Item* declared = manifest.FindItem(item.name);
        if (!declared)
        {
            lint.Fail(item.where + ": the item " + item.name +
                      " has no <item> saying what the texts call it");
            continue;
        }
        CheckGivenItem(lint, item, *declared, labels);
        CheckGivers(lint, item, *declared, zones, labels);
    }
    for (const LintManifest::Item& declared : manifest.items)
    {
        if (!given.count(declared.name))
            lint.Fail("the item " + declared.name + " is declared, but the story never gives it");
        CheckPicturesNamedAfter(lint, declared, labels);
        CheckUsePlaces(lint, declared, zones, labels);
    }
}

void StoryTextLint::ListLinesNameTheirObjects(DataLint& lint)
{
    const auto labels = LabelsByPicture(lint.GetManifest());
    LintParts::ForEachPartElement(
        lint, "xo_objects",
        [&](const LintManifest::Level& level, const XmlNode& element)
        {
            if (element.name != "Object" || !element.FindAttribute("text"))
                return;
            std::vector<std::string> targets;
            // An attribute with "image" anywhere in its name points to an object, so one line can
            // have several. The values are put in lower case but object.name is compared as it
            // stands, so the manifest's object names have to be in lower case to match.
            for (const XmlAttribute* attribute : element.attributes)
                if (attribute->name.find("image") != std::string::npos)
                    targets.push_back(LowerCaseCp1251(attribute->value));
            const std::wstring line =
                lint.Texts().Lookup(std::atoi(element.AttributeValue("text").c_str()));
            for (const LintManifest::Object& object : level.objects)
            {
                if (std::find(targets.begin(), targets.end(), object.name) == targets.end())
                    continue;
                const auto found = labels.find(LintPicture::WithoutExtension(object.picture));
                // The number of image attributes, not of objects found, decides whether labels are
                // read as numbered ones. A picture without labels yields an empty vector, so the
                // loop does nothing; the range-for keeps that temporary alive.
                for (const std::string& label :
                     found == labels.end() ? std::vector<std::string>{} : found->second)
                    if (HasLetters(label) && !LineNamesLabel(line, label, targets.size() > 1))
                        lint.Fail(level.path + ": the list line " + Quoted(line) +
                                  " and the label \"" + label + "\" of its " + object.name +
                                  " name two things");
            }
        });
}

// Builds its sets first and then asks three things: whether the refusals of places the story opens
// are tied to a span, whether the close-ups' requests are, and whether the texts with a passing
// word are. A state with a since, an until or a done ties its text.
void StoryTextLint::PassingStatesAreTied(DataLint& lint)
{
    std::set<int> tied, answersWhileShut, otherUses;
    for (const LintManifest::TextState& state : lint.GetManifest().textStates)
        if (!state.since.empty() || !state.until.empty() || !state.done.empty())
            tied.insert(state.id);
    std::set<std::string> opened; // zones the story unlocks or turns off
    for (const LintManifest::State& state : lint.GetManifest().states)
        for (const auto* zones : {&state.disabledZones, &state.unlockedZones})
            opened.insert(zones->begin(), zones->end());
    for (const ZoneEntry& zone : Zones(lint))
    {
        // A tooltip counts as another use. A locked text goes into answersWhileShut when its zone
        // is under another, else into otherUses. The same id can land in both, and then it is not
        // let off below.
        otherUses.insert(zone.text);
        (zone.underAnother ? answersWhileShut : otherUses).insert(zone.lockedText);
        // Only a zone that the story opens is asked for a span, since a place that stays shut can
        // go on giving the same refusal.
        if (zone.lockedText && !zone.underAnother && opened.count(zone.name) &&
            !tied.count(zone.lockedText))
            lint.Fail(zone.level->path + ": the locked text " + std::to_string(zone.lockedText) +
                      " " + Quoted(lint.Texts().Lookup(zone.lockedText)) + " of " + zone.name +
                      ", a place the story opens, names no span of the story (until)");
    }
    // An id that is not among the texts is left out, as there is no wording to judge.
    for (const int ask : CIncreaseDialog::AskTextIds())
        if (!tied.count(ask) && lint.Texts().All().count(ask))
            lint.Fail("text " + std::to_string(ask) + " " + Quoted(lint.Texts().Lookup(ask)) +
                      ", what a close-up asks for in one of its states, names no span of the " +
                      "story (since, until)");
    for (const auto& [id, text] : lint.Texts().All())
    {
        // "if not taken yet" holds in every state.
        std::wstring said = text;
        // Works on a copy, so the failure still quotes the text whole. Without the removal the
        // "yet" of this phrase would count as a passing word; a "yet" elsewhere in the text is
        // still found.
        for (size_t at; (at = said.find(ThingNames::kNotTakenYet)) != std::wstring::npos;)
            said.erase(at, std::wcslen(ThingNames::kNotTakenYet));
        const auto word =
            std::find_if(std::begin(kPassingWords), std::end(kPassingWords),
                         [&](const wchar_t* w) { return ThingNames::Names(said, w); });
        // If text 13 is only the locked text of zones under another, "still locked" passes untied.
        // If it is also the tooltip of some zone, it is reported.
        if (word == std::end(kPassingWords) || tied.count(id) ||
            (answersWhileShut.count(id) && !otherUses.count(id)))
            continue;
        lint.Fail("text " + std::to_string(id) + " " + Quoted(text) + " speaks of a passing " +
                  "state (\"" + Platform::WideToUtf8(*word) +
                  "\") but names no span of the story (since, until; done for a note)");
    }
}

// Compares an item's declared place first with where the story gives the item, then with the notes
// and last with the texts that ask for it. The later parts take foundAt as right, which is what
// the first part checks.
void StoryTextLint::ItemsSayWhereTheyLie(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::vector<std::wstring> names = ThingNames::ItemNames(manifest);
    const std::vector<ZoneEntry> zones = Zones(lint);
    const std::vector<std::string>& keptOut = CBaseBoard::ItemsKeptOutOfTheBar();
    for (const GivenItem& item : GivenItems(lint))
    {
        const LintManifest::Item* declared = manifest.FindItem(item.name);
        // Items kept out of the bar need no found_at, so they leave the loop before it is asked
        // for.
        if (!declared || std::count(keptOut.begin(), keptOut.end(), item.name))
            continue;
        const std::string what = item.where + ": the item " + item.name;
        if (declared->foundAt.empty())
        {
            lint.Fail(what + " declares no place it is found at (found_at)");
            continue;
        }
        const std::vector<std::string> places = PlacesGiving(lint, item, zones);
        // An empty list offers nothing to compare with, as for an item from the code. Otherwise
        // one fitting name is enough.
        if (!places.empty() && std::none_of(places.begin(), places.end(),
                                            [&](const std::string& place) {
                                                return PlaceNames::Names(declared->foundAt, place);
                                            }))
            lint.Fail(what + " is found at \"" + declared->foundAt + "\", but the place that " +
                      "gives it is \"" + places.front() + "\"");
    }
    // A state with a done is a note. It may name an item without saying where it lies only if the
    // item has no foundAt.
    for (const LintManifest::TextState& note : manifest.textStates)
    {
        if (note.done.empty())
            continue;
        const std::wstring text = lint.Texts().Lookup(note.id);
        for (const LintManifest::Item& item : manifest.items)
            if (!item.foundAt.empty() &&
                ThingNames::NamesItem(text, Platform::Utf8ToWide(item.called), names) &&
                !ThingNames::Names(text, Platform::Utf8ToWide(item.foundAt)))
                lint.Fail("the note " + std::to_string(note.id) + " " + Quoted(text) +
                          " names the " + item.called + " but not where it lies (" + item.foundAt +
                          ")");
    }
    WantingTextsNameTheirItems(lint);
}

// Collects the texts it will not judge and the refusals a held item replaces, then judges the
// rest. The test for kNotTakenYet comes before the skip, so it covers notes and found texts as
// well.
void StoryTextLint::PlacesOfItemsHoldEitherWay(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::vector<std::wstring> names = ThingNames::ItemNames(manifest);
    std::set<int> leftOut; // notes and found texts
    for (const LintManifest::TextState& note : manifest.textStates)
        if (!note.done.empty())
            leftOut.insert(note.id);
    for (const GivenItem& item : GivenItems(lint))
        leftOut.insert({item.text, item.itemText});
    // A zone's refusal is never read while the item it takes is in the bar: the game names that
    // item there instead. One that opens it is used elsewhere: the refusal still shows.
    std::map<int, std::set<std::string>> swappedWhileHeld;
    // With text 40 as the refusal of a zone that takes "key", entry 40 holds "key": text 40 may
    // name the key and its place, but not a ladder and its place. Two zones that share a refusal
    // let off both their items.
    for (const ZoneEntry& zone : Zones(lint))
        for (const int refusal : {zone.lockedText, zone.noItemText})
            if (refusal && !zone.itemName.empty())
                swappedWhileHeld[refusal].insert(zone.itemName);
    for (const auto& [id, text] : lint.Texts().All())
    {
        // The game knows whether an item is taken: a text never leaves it to the player.
        if (ThingNames::Names(text, ThingNames::kNotTakenYet))
            lint.Fail("the text " + std::to_string(id) + " " + Quoted(text) + " says \"" +
                      Platform::WideToUtf8(ThingNames::kNotTakenYet) +
                      "\": name the item by where it comes from");
        // These three additions widen SaysWhatItWants for this rule alone;
        // WantingTextsNameTheirItems keeps to the shorter list.
        const bool asks = SaysWhatItWants(text) || ThingNames::Names(text, L"lacks") ||
                          ThingNames::Names(text, L"may") || ThingNames::Names(text, L"sold for");
        if (leftOut.count(id) || !asks)
            continue;
        for (const LintManifest::Item& item : manifest.items)
        {
            const std::wstring called = Platform::Utf8ToWide(item.called);
            const std::wstring place = Platform::Utf8ToWide(item.foundAt);
            // The failure is reached only when the text has both the item and its place and links
            // them by neither "from" nor "found". The subscript adds an empty set for an id that
            // no zone refuses with, so such a text lets off no item.
            if (swappedWhileHeld[id].count(item.name) || place.empty() ||
                !ThingNames::NamesItem(text, called, names) || !ThingNames::Names(text, place) ||
                NamesByOrigin(text, called, place))
                continue;
            lint.Fail("the text " + std::to_string(id) + " " + Quoted(text) + " names the " +
                      item.called + " and where it lies (" + item.foundAt +
                      "), which a player may have taken or used by then: name it by where it "
                      "comes from (\"the " +
                      item.called + " from the " + item.foundAt + "\")");
        }
    }
}

void StoryTextLint::HintHelpNamesWhatTheScreenShows(DataLint& lint)
{
    // Compared with the labels' pictures after WithoutExtension, case included. A picture that is
    // renamed has to be changed here as well, or its labels drop out of the check.
    static const char* const kShown[] = {"images/interface/hud/hint_button_over",
                                         "images/interface/hud/hint_button_clicked",
                                         "images/interface/hud/osnovanie"};
    std::vector<std::wstring> reads;
    for (const LintManifest::Label& label : lint.GetManifest().labels)
        if (std::find(std::begin(kShown), std::end(kShown),
                      LintPicture::WithoutExtension(label.picture)) != std::end(kShown) &&
            HasLetters(label.text))
            reads.push_back(Platform::Utf8ToWide(label.text));
    for (const int id : {CBaseBoard::kDetectorHelpText, StartHelpPanel::kTextId})
    {
        const std::wstring text = lint.Texts().Lookup(id);
        // With no word read from the pictures, or an empty text, there is nothing to compare.
        // Otherwise a single one of the words is enough.
        if (reads.empty() || text.empty() ||
            std::any_of(reads.begin(), reads.end(),
                        [&](const std::wstring& word) { return ThingNames::Names(text, word); }))
            continue;
        lint.Fail("the text " + std::to_string(id) + " " + Quoted(text) +
                  " teaches the hint button but names it by no word it shows (" +
                  Platform::WideToUtf8(reads.front()) + ")");
    }
}

void StoryTextLint::FoundTextsSayWhatThingsAreFor(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    for (const GivenItem& item : GivenItems(lint))
    {
        const LintManifest::Item* declared = manifest.FindItem(item.name);
        if (!declared)
            continue; // reported by the naming rule
        const std::wstring text = lint.Texts().Lookup(item.text);
        const std::wstring called = Platform::Utf8ToWide(declared->called);
        const std::vector<std::wstring> places = UsePlaces(manifest, *declared);
        const std::string what =
            item.where + ": the found text " + Quoted(text) + " of the item " + item.name;
        // The lengths are in characters. ItemsHaveOneName asks for the name within the text, so a
        // text that keeps that rule and is no longer than the name holds nothing else. The
        // question about places is an else branch, so a text fails here once at most.
        if (ThingNames::Words(text).size() <= ThingNames::Words(called).size())
            lint.Fail(what + " only repeats its name");
        else if (!places.empty() && std::none_of(places.begin(), places.end(),
                                                 [&](const std::wstring& place)
                                                 { return ThingNames::Names(text, place); }))
            lint.Fail(what + " does not say what it is for: it names no place where it is used (" +
                      Platform::WideToUtf8(places.front()) + ")");
    }
}

void StoryTextLint::ThingsThereAreOnTheScreen(DataLint& lint)
{
    std::set<std::string> things; // every zone's name in the texts
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        for (const LintManifest::Zone& zone : level.zones)
            if (!zone.called.empty())
                things.insert(zone.called);
    for (const ZoneEntry& zone : Zones(lint))
        for (const int id : {zone.text, zone.lockedText})
        {
            // Id 0 stands for no text and gives an empty one without a lookup.
            const std::wstring text = id ? lint.Texts().Lookup(id) : L"";
            for (const std::string& thing : things)
            {
                const std::wstring name = Platform::Utf8ToWide(thing);
                const auto onScreen = [&](const LintManifest::Zone& z)
                { return z.called == thing; };
                // A name followed by "there" or "here" claims that the thing is in view: "barn
                // door there" passes only if this same level has a zone called "barn door". A zone
                // of that name on another level puts it among the things but does not satisfy this
                // test.
                if ((ThingNames::Names(text, name + L" there") ||
                     ThingNames::Names(text, name + L" here")) &&
                    std::none_of(zone.level->zones.begin(), zone.level->zones.end(), onScreen))
                    lint.Fail(zone.level->path + ": the text " + std::to_string(id) + " " +
                              Quoted(text) + " of " + zone.name + " speaks of the " + thing +
                              " there, which is not on that screen");
            }
        }
}

namespace
{

// Words that set a thing at a place ("the cupboard on the house steps").
constexpr const wchar_t* kAtPlace[] = {L"in",    L"on",     L"at",     L"inside",
                                       L"under", L"behind", L"beside", L"near"};
// Words a thing's name starts after.
constexpr const wchar_t* kArticles[] = {L"the", L"a", L"an", L"his", L"her", L"its"};
// Words that stand between a thing and where it is without naming a thing ("the hand print
// found in the cowshed", "a look at the plane wing").
constexpr const wchar_t* kNotThings[] = {L"found",    L"left",  L"lies", L"lie",
                                         L"opens",    L"turns", L"look", L"deep",
                                         L"together", L"right", L"kept", L"stands"};
// The longest name read before the place ("the old feed trough in the barn").
constexpr size_t kLongestThing = 3;

// A word with a plural's "s" folded.
std::wstring FoldedWord(const std::wstring& word)
{
    // Words of up to three letters keep their s: "gas" stays, "keys" becomes "key". "glass"
    // becomes "glas", so both sides of a comparison have to be folded; AddWords does it for the
    // stored words.
    return word.size() > 3 && word.back() == L's' ? word.substr(0, word.size() - 1) : word;
}

void AddWords(std::set<std::wstring>& words, const std::string& text)
{
    for (const std::wstring& word : ThingNames::WordList(Platform::Utf8ToWide(text)))
        words.insert(FoldedWord(word));
}

// The words a location shows: its title, the labels on its pictures and on the close-ups its
// zones open, and its zones' tooltips; by the head of its title.
std::map<std::wstring, std::set<std::wstring>> ScreenWords(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    std::map<std::string, const LintManifest::Level*> levels; // by lower-case path
    for (const LintManifest::Level& level : manifest.levels)
        levels.emplace(LowerCaseCp1251(level.path), &level);
    const auto labelsOn = [&](const LintManifest::Level& level, std::set<std::wstring>& words)
    {
        for (const LintManifest::Object& object : level.objects)
            for (const auto* label :
                 manifest.LabelsOf(LintPicture::WithoutExtension(object.picture)))
                AddWords(words, label->text);
    };
    std::map<std::string, std::wstring> heads; // by lower-case path
    std::map<std::wstring, std::set<std::wstring>> shown;
    for (const LintManifest::Level& level : manifest.levels)
    {
        const std::string title = PlaceNames::LevelTitle(lint, level.path);
        // Only an "xo" level with a title counts as a location that a text can set things at.
        if (level.type != "xo" || title.empty())
            continue;
        // The head keeps the spaces that Words puts round it. Levels whose titles share a head
        // share one set, so a thing shown on one of them is accepted for the others.
        const std::wstring head = ThingNames::Words(Platform::Utf8ToWide(PlaceNames::Head(title)));
        heads[LowerCaseCp1251(level.path)] = head;
        std::set<std::wstring>& words = shown[head];
        AddWords(words, title);
        labelsOn(level, words);
        // Only a target that is not "xo" itself lends its labels: a neighbouring location's signs
        // must not vouch for things at this one.
        for (const LintManifest::Zone& zone : level.zones)
            if (const auto opened = levels.find(LowerCaseCp1251(zone.target));
                opened != levels.end() && opened->second->type != "xo")
                labelsOn(*opened->second, words);
    }
    // Runs after the loop above because it needs the finished heads; zones of levels without one
    // are left out. Locked texts lend their words as well as tooltips.
    for (const ZoneEntry& zone : Zones(lint))
        if (const auto head = heads.find(LowerCaseCp1251(zone.level->path)); head != heads.end())
            for (const int id : {zone.text, zone.lockedText})
                if (id)
                    AddWords(shown[head->second], Platform::WideToUtf8(lint.Texts().Lookup(id)));
    return shown;
}

// The head noun of the thing a clause sets at the place that starts at word "at" ("cupboard"
// of "the cupboard on the house steps"); empty when none.
std::wstring ThingSetAt(const std::vector<std::wstring>& words, size_t at)
{
    size_t before = at;
    if (before > 0 && words[before - 1] == L"the")
        --before;
    // A word has to stand before the preposition, or there is no thing to name. In "the cupboard
    // on the house steps" the place "house steps" starts at word 4, the article moves before to 3,
    // and "on" is word 2.
    if (before < 2 || !ThingNames::IsOneOf(words[before - 1], kAtPlace))
        return L"";
    const size_t end = before - 1; // the word after the thing's name
    // Walks back to an article over a name of at most three words. In "the old feed trough in the
    // barn" end is 4, the article is met at start 1, and word 3, "trough", is the result. The
    // result is empty when no article is in reach, when it stands right before the preposition, or
    // when the last word is one of kNotThings, as in "the hand print found in the cowshed".
    for (size_t start = end; start > 0 && end - start <= kLongestThing; --start)
        if (ThingNames::IsOneOf(words[start - 1], kArticles))
            return start < end && !ThingNames::IsOneOf(words[end - 1], kNotThings) ? words[end - 1]
                                                                                   : L"";
    return L"";
}

// The things the clause's words set at the places (by the words of their heads), as place and
// the thing's head noun, or the first word after the place's own ("tool" of "the stable's tool
// corner").
std::vector<std::pair<std::wstring, std::wstring>>
ThingsSetAtPlaces(const std::vector<std::wstring>& words,
                  const std::map<std::wstring, std::set<std::wstring>>& places)
{
    // Counts on WordList to split off the possessive: "the stable's tool corner" is read as the,
    // stable, s, tool, corner. With the place at word 1, after is 2 and word 3, "tool", is taken.
    std::vector<std::pair<std::wstring, std::wstring>> set;
    for (const auto& [head, shown] : places)
    {
        const std::vector<std::wstring> place = ThingNames::WordList(head);
        // The bound is written as a sum because the sizes are unsigned: words.size() -
        // place.size() would wrap round for a clause shorter than the place. Going on after a
        // match finds a place that is named twice.
        for (size_t at = 0; at + place.size() <= words.size(); ++at)
        {
            if (!std::equal(place.begin(), place.end(), words.begin() + static_cast<long>(at)))
                continue;
            if (const std::wstring thing = ThingSetAt(words, at); !thing.empty())
                set.emplace_back(head, thing);
            // The place's own thing: "the stable's tool corner".
            if (const size_t after = at + place.size();
                after + 1 < words.size() && words[after] == L"s" &&
                !ThingNames::IsOneOf(words[after + 1], kNotThings))
                set.emplace_back(head, words[after + 1]);
        }
    }
    return set;
}

} // namespace

// Takes the words that can be seen at each location and looks for texts that set some other thing
// there. Words from item and place names are let through at any location, so this rule does not
// judge whether an item lies where a text puts it.
void StoryTextLint::ThingsAtPlacesAreShown(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    const std::map<std::wstring, std::set<std::wstring>> shown = ScreenWords(lint);
    std::set<std::wstring> named; // the words of every item's and place's name
    for (const LintManifest::Item& item : manifest.items)
        AddWords(named, item.called);
    for (const auto& [head, words] : shown)
        AddWords(named, Platform::WideToUtf8(head));
    // Both sets hold folded words, so the thing is folded before it is looked up. shown.at finds
    // its entry because the places come from the keys of shown itself. The message cuts the spaces
    // off the head: " barn " has 6 characters, and 4 from position 1 are "barn".
    for (const auto& [id, text] : lint.Texts().All())
        for (const std::wstring& clause : ThingNames::Clauses(text))
            for (const auto& [place, thing] :
                 ThingsSetAtPlaces(ThingNames::WordList(clause), shown))
                if (!shown.at(place).count(FoldedWord(thing)) && !named.count(FoldedWord(thing)))
                    lint.Fail("the text " + std::to_string(id) + " " + Quoted(text) + " names a " +
                              Platform::WideToUtf8(thing) + " at the " +
                              Platform::WideToUtf8(place.substr(1, place.size() - 2)) +
                              ", which no label or tooltip there shows");
}

void StoryTextLint::ClosedWaysAreSaid(DataLint& lint)
{
    const auto labels = LabelsByPicture(lint.GetManifest());
    std::map<std::string, int> foundTexts;
    // emplace keeps the first found text when an item is given more than once.
    for (const GivenItem& item : GivenItems(lint))
        foundTexts.emplace(item.name, item.text);
    for (const auto& [item, picture] : CBaseBoard::ObjectsTakenOnArrival())
    {
        const auto signs = labels.find(LintPicture::WithoutExtension(picture));
        const auto found = foundTexts.find(item);
        // A picture without labels shows no sign to speak of, and an item that is not given has no
        // found text, so there is nothing to compare.
        if (signs == labels.end() || found == foundTexts.end())
            continue;
        const std::wstring text = lint.Texts().Lookup(found->second);
        // Each sign that ShowsAWay accepts has to be named in the text by itself; other labels on
        // the picture are ignored.
        for (const std::string& sign : signs->second)
            if (PlaceNames::ShowsAWay(sign) &&
                !ThingNames::Names(text, Platform::Utf8ToWide(PlaceNames::Words(sign))))
                lint.Fail("the found text " + Quoted(text) + " of the item " + item +
                          ", whose arrival takes away the way \"" + sign +
                          "\", does not say that place is done");
    }
}

void StoryTextLint::NotesSpeakToThePlayer(DataLint& lint)
{
    static const wchar_t* const kFirstPerson[] = {L"i", L"me", L"my", L"mine", L"myself"};
    for (const LintManifest::TextState& state : lint.GetManifest().textStates)
    {
        // Only states with a done are notes; other texts are free to speak in the first person.
        if (state.done.empty())
            continue;
        const std::wstring text = lint.Texts().Lookup(state.id);
        // Stops at the first word of the list that fits, so a note with several of them is
        // reported once.
        const auto word =
            std::find_if(std::begin(kFirstPerson), std::end(kFirstPerson),
                         [&](const wchar_t* w) { return ThingNames::Names(text, w); });
        if (word != std::end(kFirstPerson))
            lint.Fail("the note " + std::to_string(state.id) + " " + Quoted(text) +
                      " speaks as the hero (\"" + Platform::WideToUtf8(*word) +
                      "\"): the notes speak to the player (\"you\")");
    }
}

void StoryTextLint::ItemsAskedForAreTheOnesTaken(DataLint& lint)
{
    const std::wstring example = L" such as ";
    for (const LintManifest::Item& item : lint.GetManifest().items)
    {
        // The rule concerns an item that a place takes, so one that is used nowhere, or has no
        // name to look for, is skipped.
        if (item.usedAt.empty() || item.called.empty())
            continue;
        const std::wstring called = Platform::Utf8ToWide(item.called);
        for (const auto& [id, text] : lint.Texts().All())
            for (const std::wstring& clause : ThingNames::Clauses(text))
            {
                // The spaces round the words let " such as " match at the start of a clause too.
                // Only what follows it counts: "a tool such as the spade" is reported for the
                // spade, but an item named before the phrase or in another clause is not.
                const std::wstring words = ThingNames::Words(clause);
                const size_t at = words.find(example);
                if (at != std::wstring::npos && ThingNames::Names(words.substr(at), called))
                    lint.Fail("text " + std::to_string(id) + " " + Quoted(text) + " offers the " +
                              item.called + " as one thing of a kind (\"such as\"), but only " +
                              "the " + item.called + " will do where it is used");
            }
    }
}

} // namespace Vorn
