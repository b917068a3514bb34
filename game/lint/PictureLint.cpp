#include "game/lint/PictureLint.h"

#include "framework/core/ContrastRatio.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"
#include "game/boards/minigames/CDressUpBoard.h"
#include "game/boards/minigames/CSuitcaseBoard.h"
#include "game/frontend/CMainMenu.h"
#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/LintParts.h"
#include "game/lint/LintPicture.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "game/story/LevelNames.h"
#include "game/story/LevelType.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace Vorn
{

namespace
{

namespace fs = std::filesystem;

constexpr int kPictureScreenWidth = 1024, kPictureScreenHeight = 768;
using Pixels = LintPicture;

Pixels Load(const std::string& path)
{
    return LintPicture::Load(path);
}

std::string PictureWithoutExtension(const std::string& path)
{
    return LintPicture::WithoutExtension(path);
}

std::string RatioText(double ratio)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%.1f", ratio);
    return text;
}

// The least contrast of the colour against the seen pixels of the rectangle, skipping the
// skipped rectangles (labels of the picture); 21 when no pixel counts.
double LeastContrast(const Pixels& pixels, uint32_t rgb, int x, int y, int width, int height,
                     const std::vector<const LintManifest::Label*>& skipped = {})
{
    double least = 21;
    for (int j = std::max(y, 0); j < std::min(y + height, pixels.height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + width, pixels.width); ++i)
        {
            const auto inLabel = [&](const LintManifest::Label* l)
            { return i >= l->x && i < l->x + l->width && j >= l->y && j < l->y + l->height; };
            if (pixels.Seen(i, j) && std::none_of(skipped.begin(), skipped.end(), inLabel))
                least = std::min(least, ContrastRatio(rgb, pixels.At(i, j)));
        }
    return least;
}

// ---- labels ----

void LabelFitsAndStandsOut(DataLint& lint, const Pixels& pixels, const LintManifest::Label& label)
{
    const std::string where = label.picture + ": the label \"" + label.text + "\"";
    // The ring of pixels just round the text's box: on the picture, seen, and contrasting.
    bool fits = true;
    double least = 21;
    for (int y = label.y - 1; y <= label.y + label.height; ++y)
        for (int x = label.x - 1; x <= label.x + label.width; ++x)
        {
            const bool ring = y < label.y || y == label.y + label.height || x < label.x ||
                              x == label.x + label.width;
            if (!ring)
                continue;
            if (!pixels.Inside(x, y) || pixels.At(x, y) >> 24 != 0xFF)
                fits = false;
            else
                least = std::min(least, ContrastRatio(label.rgb, pixels.At(x, y)));
        }
    if (!fits)
        lint.Fail(where + " does not fit inside the picture");
    else if (least < kReadableContrast)
        lint.Fail(where + " has too little contrast (" + RatioText(least) + ")");
}

// The thing a picture shows: the picture less the suffixes of its states, frames and
// variants (an icon, a contour, an opened or completed form).
std::string ThingOf(const std::string& picture)
{
    static const char* const kSuffixes[] = {"_over", "_clicked", "_disabled", "_on",        "_off",
                                            "_icon", "_contour", "_opened",   "_completed", "_big"};
    std::string thing = PictureWithoutExtension(picture);
    for (bool changed = true; changed;)
    {
        changed = false;
        while (!thing.empty() && std::isdigit(static_cast<unsigned char>(thing.back())))
            thing.pop_back(), changed = true;
        for (const char* suffix : kSuffixes)
            if (thing.ends_with(suffix))
                thing.resize(thing.size() - std::string(suffix).size()), changed = true;
    }
    return thing;
}

// ---- items ----

struct ItemPictures
{
    std::string where;
    std::string icon;
    std::string picture;
};

// Every item a find list, terrain list or close-up grants, with its two pictures.
std::vector<ItemPictures> Items(DataLint& lint)
{
    std::vector<ItemPictures> items;
    const auto add = [&](const std::string& where, const XmlNode& item)
    {
        const std::string icon = item.AttributeValue("item_image");
        const std::string picture = item.AttributeValue("image");
        if (!icon.empty() && !picture.empty())
            items.push_back({where + ": item " + item.AttributeValue("name"), icon, picture});
    };
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        for (const char* part : {"xo_objects", "on_terrain_items"})
        {
            const std::string path = root ? root->AttributeValue(part) : "";
            if (const auto list = path.empty() ? nullptr : ParseXmlFile(path))
                for (const XmlNode* item : list->children)
                    if (item->name == "FoundItem" || item->name == "Item")
                        add(level.path, *item);
        }
    }
    for (const std::string& file : lint.FilesUnder("data/levels"))
        if (fs::path(file).extension() == ".xml")
            if (const auto root = ParseXmlFile(file); root && root->name == "closeup")
                if (const XmlNode* item = root->FindChild("FoundItem"))
                    add(file, *item);
    return items;
}

// The mean colour (0xRRGGBB) of the seen pixels and the share of the picture they cover,
// on a grid of cells x cells.
// What a mini-game or close-up draws for a thing beside its icon: a tray's icon and the piece it
// places, a mirror in the laser box's slots and the mirror item it is.
std::vector<ItemPictures> StandIns(DataLint& lint)
{
    std::vector<std::string> trayIcons = CSuitcaseBoard::IconPaths();
    for (bool mexican : {false, true})
        for (const std::string& icon : CDressUpBoard::IconPaths(mexican))
            trayIcons.push_back(icon);
    std::vector<ItemPictures> pairs;
    const std::string suffix = "_icon";
    for (const std::string& icon : trayIcons)
        pairs.push_back({"the item tray", icon, icon.substr(0, icon.size() - suffix.size())});
    for (const std::string& slot : lint.FilesUnder("images/interface/mirror_icons_on_increase"))
        pairs.push_back({"the laser box",
                         "images/interface/icons/" + fs::path(slot).stem().string(),
                         LintPicture::WithoutExtension(slot)});
    return pairs;
}

// Every other picture of an item beside its icon: those named after it (its big picture, the
// close-up's and the locations' pictures of it).
std::vector<ItemPictures> OtherLooks(DataLint& lint)
{
    std::vector<ItemPictures> pairs;
    const std::string icons = "images/interface/icons/";
    for (const LintManifest::Item& item : lint.GetManifest().items)
    {
        const std::string icon = icons + item.name;
        if (!lint.PictureExists(icon))
            continue;
        std::set<std::string> pictures;
        const std::string stem = LowerCaseCp1251(item.name);
        for (const std::string& file : lint.FilesUnder("images"))
        {
            const std::string own = LowerCaseCp1251(fs::path(file).stem().string());
            if (own == stem || own == stem + "_big")
                pictures.insert(LintPicture::WithoutExtension(file));
        }
        pictures.erase(icon);
        for (const std::string& picture : pictures)
            pairs.push_back({"the item " + item.name, icon, picture});
    }
    return pairs;
}

struct Look
{
    uint32_t rgb = 0;
    std::vector<bool> mask;
};

Look LookOf(const Pixels& pixels, int cells)
{
    Look look;
    double sum[3] = {0, 0, 0};
    long count = 0;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
        {
            const int x = (2 * i + 1) * pixels.width / (2 * cells);
            const int y = (2 * j + 1) * pixels.height / (2 * cells);
            look.mask.push_back(pixels.Seen(x, y));
        }
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.Seen(x, y))
            {
                for (int c = 0; c < 3; ++c)
                    sum[c] += (pixels.At(x, y) >> (16 - 8 * c)) & 0xFF;
                ++count;
            }
    for (int c = 0; c < 3 && count; ++c)
        look.rgb |= static_cast<uint32_t>(sum[c] / count) << (16 - 8 * c);
    return look;
}

// The colour most of a picture's inner pixels have, off its outline and its labels (and their
// backing) where any are left: what it is painted in.
uint32_t FillColour(DataLint& lint, const std::string& path, const Pixels& pixels)
{
    constexpr int kOutline = 5, kBacking = 4, kFewest = 40;
    const auto inner = [&](int x, int y)
    {
        return pixels.Seen(x - kOutline, y) && pixels.Seen(x + kOutline, y) &&
               pixels.Seen(x, y - kOutline) && pixels.Seen(x, y + kOutline);
    };
    const std::vector<const LintManifest::Label*> labels = lint.LabelsOf(path);
    const auto onLabel = [&](int x, int y)
    {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const LintManifest::Label* label)
                           {
                               return x >= label->x - kBacking && y >= label->y - kBacking &&
                                      x < label->x + label->width + kBacking &&
                                      y < label->y + label->height + kBacking;
                           });
    };
    std::map<uint32_t, int> offLabels, all;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (inner(x, y))
            {
                ++all[pixels.At(x, y) & 0xFFFFFF];
                if (!onLabel(x, y))
                    ++offLabels[pixels.At(x, y) & 0xFFFFFF];
            }
    const auto most = [](const std::map<uint32_t, int>& counts)
    {
        return std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    };
    const auto off = most(offLabels);
    if (off != offLabels.end() && off->second >= kFewest)
        return off->first;
    const auto any = most(all);
    return any == all.end() ? 0 : any->first;
}

std::string HexRgb(uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06x", rgb & 0xFFFFFF);
    return text;
}

// How many cells of the grid two looks both cover or both leave.
size_t SameCells(const Look& a, const Look& b)
{
    size_t same = 0;
    for (size_t i = 0; i < a.mask.size() && i < b.mask.size(); ++i)
        same += a.mask[i] == b.mask[i];
    return same;
}

constexpr double kSameColour = 60;

// A picture standing in for an item is painted in its icon's colour.
void CheckColourOfIcon(DataLint& lint, const ItemPictures& standIn)
{
    const Pixels icon = Load(standIn.icon), picture = Load(standIn.picture);
    if (icon.Empty() || picture.Empty())
        return;
    const uint32_t want = FillColour(lint, standIn.icon, icon);
    const uint32_t got = FillColour(lint, standIn.picture, picture);
    if (LintPicture::ColourDistance(want, got) > kSameColour)
        lint.Fail(standIn.where + ": " + standIn.picture + " is not drawn in the colour of " +
                  standIn.icon + " (" + HexRgb(got) + " beside " + HexRgb(want) + ")");
}

// ---- texts the code draws ----

// A text the code draws on a picture (anywhere on it) in each of its colours.
struct TextOnPicture
{
    const char* what;
    std::vector<uint32_t> colours;
    const char* picture;
};

// A text the code draws over a level's background, in each of its colours, at its place.
struct TextOnLevel
{
    const char* what;
    std::vector<uint32_t> colours;
    const char* level;
    const char* font;
    int textId;
    int x; // the left end, or the centre when centred
    bool centred;
    int baseline;
};

constexpr const char* kPictureSimpleFont = "fonts/simpleFont.txt";

const std::vector<TextOnPicture>& TextsOnPictures()
{
    // Done find-list entries fade to grey; tooltips and item labels lie on the text backing.
    static const std::vector<TextOnPicture> texts = {
        {"the find list", {0xFFFFFF, 0x808080}, "images/interface/hud/central_panel_2"},
        {"tooltips and item labels", {0x000000}, "images/interface/hud/text_back_left"},
        {"tooltips and item labels", {0x000000}, "images/interface/hud/text_back_middle"},
        {"tooltips and item labels", {0x000000}, "images/interface/hud/text_back_right"},
        {"the start help panel", {0x000000}, "images/interface/hud/help_panel"},
        {"the hint button's charging", {0x000000}, "images/interface/hud/hint_button_on"},
        {"the hint button's charging", {0x000000}, "images/interface/hud/hint_button_off"},
        {"the option labels", {0x000000}, "images/interface/settings/dialog_form"},
        {"the typed name", {0x000000}, "images/interface/create_user_dialog/entryfield"},
        {"the found-item and message texts",
         {0x000000},
         "images/interface/dialog_form/dialog_form"},
        {"the help texts", {0x000000}, "images/interface/help_dialog/dialog_form"},
        {"the help texts", {0x000000}, "images/interface/help_dialog/dialog_form_mini"},
        {"the shooting score", {0x000000}, "images/levels/level_12_shoot_to_glasses/form"},
        {"the notes", {0xFFFFFF}, "images/interface/cpc_dialog/dialog_form"},
    };
    return texts;
}

TextOnLevel BalanceHint(int textId)
{
    return {"the hint line",
            {0x000000},
            LevelNames::kBalanceCalculating,
            kPictureSimpleFont,
            textId,
            CBalanceCalculatingBoard::kHintCentreX,
            true,
            CBalanceCalculatingBoard::kHintBaseline};
}

const std::vector<TextOnLevel>& TextsOnLevels()
{
    static const std::vector<TextOnLevel> texts = {
        {"\"Loading...\"",
         {0x000000},
         LevelNames::kLoadScreen,
         kPictureSimpleFont,
         230,
         kPictureScreenWidth / 2,
         true,
         650},
        // Centred on the profiles button (253, 430, 300 wide); red while the mouse is on it.
        {"the greeting",
         {0xFAE8B8, 0xDF5046},
         LevelNames::kMainMenu,
         kPictureSimpleFont,
         204,
         253 + 150,
         true,
         455},
        {"the greeting",
         {0xFAE8B8, 0xDF5046},
         LevelNames::kMainMenu,
         kPictureSimpleFont,
         205,
         253 + 150,
         true,
         475},
        {"the greeting once the story is over",
         {0xFAE8B8, 0xDF5046},
         LevelNames::kMainMenu,
         kPictureSimpleFont,
         CMainMenu::kStoryOverText,
         253 + 150,
         true,
         475},
        {"\"Differences left\"",
         {0x000000},
         LevelNames::kAtticComparePalmatogramBottleOfPerfume,
         kPictureSimpleFont,
         1207,
         700,
         false,
         40},
        // The balance board's hint line, each text as it stands above the line of counts.
        BalanceHint(CBalanceCalculatingBoard::kFirstHintText),
        BalanceHint(CBalanceCalculatingBoard::kSecondHintText),
        BalanceHint(CBalanceCalculatingBoard::kSecondPhaseText),
    };
    return texts;
}

// A background object as the board draws it: its picture at its place and render queue.
struct Layer
{
    std::string picture; // as the background file names it
    Pixels pixels;
    int left = 0, top = 0;
};

// The level's background objects in the order the board draws them (by render queue, file
// order within a queue); emitters draw no picture and are left out.
std::vector<Layer> Layers(const std::string& level)
{
    const auto root = ParseXmlFile(level);
    const std::string background = root ? root->AttributeValue("background") : "";
    const auto objects = background.empty() ? nullptr : ParseXmlFile(background);
    std::vector<const XmlNode*> order;
    for (const XmlNode* object : objects ? objects->children : std::vector<XmlNode*>{})
        if (object->name == "Object" &&
            object->AttributeValue("image").find(".emt") == std::string::npos)
            order.push_back(object);
    std::stable_sort(order.begin(), order.end(),
                     [](const XmlNode* a, const XmlNode* b)
                     {
                         return std::atoi(a->AttributeValue("render_queue", "1").c_str()) <
                                std::atoi(b->AttributeValue("render_queue", "1").c_str());
                     });
    std::vector<Layer> layers;
    for (const XmlNode* object : order)
    {
        Layer layer{object->AttributeValue("image"), Load(object->AttributeValue("image"))};
        std::istringstream(object->AttributeValue("pos", "0 0")) >> layer.left >> layer.top;
        layers.push_back(std::move(layer));
    }
    return layers;
}

// Black, of the given size.
Pixels Blank(int width, int height)
{
    return {width, height, std::vector<uint32_t>(size_t(width) * height, 0xFF000000)};
}

Pixels BlankScreen()
{
    return Blank(kPictureScreenWidth, kPictureScreenHeight);
}

// Paints the layer's seen pixels over the part of the screen whose top left corner lies at
// (left, top).
void Paint(Pixels& part, const Layer& layer, int left = 0, int top = 0)
{
    const Pixels& picture = layer.pixels;
    const int x0 = std::max(0, left - layer.left), y0 = std::max(0, top - layer.top);
    const int x1 = std::min(picture.width, left + part.width - layer.left);
    const int y1 = std::min(picture.height, top + part.height - layer.top);
    uint32_t* bits = part.Bits();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (picture.Seen(x, y))
                bits[size_t(layer.top + y - top) * part.width + layer.left + x - left] =
                    picture.At(x, y);
}

void TextOnLevelStandsOut(DataLint& lint, const TextOnLevel& text, const std::vector<Layer>& layers)
{
    ImageFont& font = lint.Font(text.font);
    const std::wstring words = lint.Texts().Lookup(text.textId);
    const int width = font.MeasureText(words);
    const int left = text.centred ? text.x - width / 2 : text.x;
    const int top = text.baseline - font.Ascent();
    // The level's background objects drawn as the board draws them, where the text lies on the
    // screen.
    const int partLeft = std::clamp(left, 0, kPictureScreenWidth);
    const int partTop = std::clamp(top, 0, kPictureScreenHeight);
    Pixels scene = Blank(std::clamp(left + width, partLeft, kPictureScreenWidth) - partLeft,
                         std::clamp(top + font.Height(), partTop, kPictureScreenHeight) - partTop);
    for (const Layer& layer : layers)
        Paint(scene, layer, partLeft, partTop);
    for (uint32_t colour : text.colours)
    {
        const double least =
            LeastContrast(scene, colour, left - partLeft, top - partTop, width, font.Height());
        if (least < kReadableContrast)
            lint.Fail(std::string(text.level) + ": " + text.what + " has too little contrast (" +
                      RatioText(least) + ")");
    }
}

// Whether nothing shows through the picture inside its edge (a shape keeps a clear pixel or two
// round it): a page the code writes on.
bool Opaque(const Pixels& pixels)
{
    constexpr int kEdge = 2;
    for (int y = kEdge; y < pixels.height - kEdge; ++y)
        for (int x = kEdge; x < pixels.width - kEdge; ++x)
            if (pixels.At(x, y) >> 24 != 0xFF)
                return false;
    return true;
}

void TextOnPictureStandsOut(DataLint& lint, const TextOnPicture& text)
{
    const Pixels pixels = Load(text.picture);
    if (!Opaque(pixels))
        lint.Fail(std::string(text.picture) + ": " + text.what +
                  " lie on a picture the scene shows through");
    std::vector<const LintManifest::Label*> labels;
    for (const LintManifest::Label& label : lint.GetManifest().labels)
        if (PictureWithoutExtension(label.picture) == text.picture)
            labels.push_back(&label);
    for (uint32_t colour : text.colours)
    {
        const double least =
            LeastContrast(pixels, colour, 0, 0, pixels.width, pixels.height, labels);
        if (least < kReadableContrast)
            lint.Fail(std::string(text.picture) + ": " + text.what + " has too little contrast (" +
                      RatioText(least) + ")");
    }
}

// ---- arrows ----

enum class Way
{
    Up,
    Down,
    Left,
    Right
};

struct Arrow
{
    const char* picture; // without the state suffix
    Way way;
};

constexpr Arrow kArrows[] = {
    {"images/interface/settings/button_left", Way::Left},
    {"images/interface/settings/button_right", Way::Right},
    {"images/interface/user_manager_dialog/button_up", Way::Up},
    {"images/interface/user_manager_dialog/button_down", Way::Down},
    {"images/interface/hud/button_left", Way::Left},
    {"images/interface/hud/button_right", Way::Right},
    {"images/interface/cursors/arrow_top", Way::Up},
    {"images/interface/cursors/arrow_bottom", Way::Down},
    {"images/interface/cursors/arrow_left", Way::Left},
    {"images/interface/cursors/arrow_right", Way::Right},
    {"images/interface/cursors/move_up/move_up0000", Way::Up},
    {"images/interface/cursors/move_down/move_down0000", Way::Down},
    {"images/interface/cursors/move_left/move_left0000", Way::Left},
    {"images/interface/cursors/move_right/move_right0000", Way::Right},
};

// The way an arrow points: from the middle of its seen pixels toward its box's centre and
// on (an arrow's mass lies behind its tip).
bool PointsTheWay(const Pixels& pixels, Way way)
{
    double sumX = 0, sumY = 0;
    long count = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.Seen(x, y))
                sumX += x + 0.5, sumY += y + 0.5, ++count;
    if (!count)
        return false;
    // The shift of the mass from the centre, as a share of the picture's size.
    const double dx = (sumX / count - pixels.width / 2.0) / pixels.width;
    const double dy = (sumY / count - pixels.height / 2.0) / pixels.height;
    constexpr double kBehind = 0.05, kAside = 0.02;
    switch (way)
    {
    case Way::Up:
        return dy > kBehind && std::fabs(dx) < kAside;
    case Way::Down:
        return dy < -kBehind && std::fabs(dx) < kAside;
    case Way::Left:
        return dx > kBehind && std::fabs(dy) < kAside;
    default:
        return dx < -kBehind && std::fabs(dy) < kAside;
    }
}

// ---- close-ups ----

constexpr const char* kCloseUpForm = "images/interface/increase_dialog/dialog_form";
constexpr int kCloseUpPictureX = 33, kCloseUpPictureY = 12;

// The clear opening of a form round a point: the run of unseen pixels along its row and
// column; false when the point itself is seen.
bool Opening(const Pixels& form, int x, int y, int& left, int& top, int& right, int& bottom)
{
    if (!form.Inside(x, y) || form.Seen(x, y))
        return false;
    for (left = x; form.Inside(left - 1, y) && !form.Seen(left - 1, y);)
        --left;
    for (right = x; form.Inside(right + 1, y) && !form.Seen(right + 1, y);)
        ++right;
    for (top = y; form.Inside(x, top - 1) && !form.Seen(x, top - 1);)
        --top;
    for (bottom = y; form.Inside(x, bottom + 1) && !form.Seen(x, bottom + 1);)
        ++bottom;
    return true;
}

// ---- places ----

// The least contrast ratio a shape needs against what lies behind it to be seen.
constexpr double kShapeContrast = 3.0;

bool Labelled(DataLint& lint, const std::string& picture)
{
    const auto& labels = lint.GetManifest().labels;
    return std::any_of(labels.begin(), labels.end(),
                       [&](const LintManifest::Label& label)
                       {
                           return !label.frameNumber && PictureWithoutExtension(label.picture) ==
                                                            PictureWithoutExtension(picture);
                       });
}

// How much of an object stands out from the scene behind it (of its first cell): the larger
// share of its seen pixels or of its edge (the seen pixels next to an unseen one or to the
// border), so that a shape shows by its fill or by its outline.
double StandingShare(const Pixels& scene, const Layer& layer, const LintManifest::Object& object)
{
    const int width = std::min(object.width, layer.pixels.width);
    const int height = std::min(object.height, layer.pixels.height);
    const auto seen = [&](int x, int y)
    { return x >= 0 && y >= 0 && x < width && y < height && layer.pixels.Seen(x, y); };
    long area = 0, areaStanding = 0, edge = 0, edgeStanding = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (!seen(x, y) || !scene.Inside(layer.left + x, layer.top + y))
                continue;
            const bool standing =
                ContrastRatio(layer.pixels.At(x, y), scene.At(layer.left + x, layer.top + y)) >=
                kShapeContrast;
            ++area, areaStanding += standing;
            if (!seen(x - 1, y) || !seen(x + 1, y) || !seen(x, y - 1) || !seen(x, y + 1))
                ++edge, edgeStanding += standing;
        }
    if (!area)
        return 0;
    return std::max(static_cast<double>(areaStanding) / area,
                    static_cast<double>(edgeStanding) / edge);
}

bool CentredIn(const LintManifest::Object& object, const LintManifest::Zone& zone)
{
    const int x = object.x + object.width / 2, y = object.y + object.height / 2;
    return x >= zone.x1 && x < zone.x2 && y >= zone.y1 && y < zone.y2;
}

// Why each zone of a location lacks its mark, empty for a marked zone: a labelled object whose
// middle lies in the zone and half of whose fill or edge at least stands out from what lies
// behind.
std::vector<std::string> UnmarkedZones(DataLint& lint, const LintManifest::Level& level)
{
    std::vector<std::string> why(level.zones.size(), "nothing is drawn there");
    std::vector<bool> marked(level.zones.size(), false);
    const std::vector<std::string> fleeting = LintParts::FleetingObjects(level.path);
    Pixels scene = BlankScreen();
    for (const Layer& layer : Layers(level.path))
    {
        const auto object = std::find_if(level.objects.begin(), level.objects.end(),
                                         [&](const LintManifest::Object& o) {
                                             return o.picture == layer.picture &&
                                                    o.x == layer.left && o.y == layer.top;
                                         });
        for (size_t i = 0; object != level.objects.end() && i < level.zones.size(); ++i)
        {
            if (marked[i] || !CentredIn(*object, level.zones[i]))
                continue;
            if (std::find(fleeting.begin(), fleeting.end(), object->name) != fleeting.end())
                why[i] = object->name + " is taken away or hidden";
            else if (!Labelled(lint, object->picture))
                why[i] = object->name + " has no label";
            else if (const double share = StandingShare(scene, layer, *object); share < 0.5)
                why[i] = object->name + " stands out by " +
                         std::to_string(static_cast<int>(share * 100)) + "% of its fill or edge";
            else
            {
                marked[i] = true;
                why[i].clear();
            }
        }
        Paint(scene, layer);
    }
    return why;
}

// The objects of a level that answer a click of their own: find-list targets, terrain items,
// containers and what lies in them.
std::set<std::string> ObjectsAnsweringThemselves(const std::string& level)
{
    const std::vector<std::string> fleeting = LintParts::FleetingObjects(level);
    std::set<std::string> names(fleeting.begin(), fleeting.end());
    const auto root = ParseXmlFile(level);
    const std::string file = root ? root->AttributeValue("objects_in_containers") : "";
    if (const auto pairs = file.empty() ? nullptr : ParseXmlFile(file))
        for (const XmlNode* pair : pairs->children)
            names.insert(LowerCaseCp1251(pair->AttributeValue("container")));
    return names;
}

// Whether a click on the zone does something a player sees: it leads away, opens a dialog,
// says its locked text or takes an item; any other zone only marks the click as one that did
// nothing.
bool Answers(const ZoneRecord& zone)
{
    static const std::vector<std::string> dialogs = CXoBoard::DialogZones();
    return !zone.target.empty() || (zone.locked && !zone.lockedText.empty()) ||
           !zone.itemName.empty() || std::count(dialogs.begin(), dialogs.end(), zone.name);
}

// The zones holding the point that are off.
std::string ZonesOffAt(const LevelState& shown, int x, int y)
{
    std::string off;
    for (const ZoneRecord& zone : shown.Zones())
        if (!zone.enabled && zone.rect.Contains(x, y))
            off += (off.empty() ? "" : ", ") + zone.name;
    return off;
}

} // namespace

void PictureLint::LabelsFitAndStandOut(DataLint& lint)
{
    for (const LintManifest::Label& label : lint.GetManifest().labels)
    {
        const Pixels picture = Load(label.picture);
        if (picture.Empty())
            lint.Fail(label.picture + ": the picture of a label does not load");
        else
            LabelFitsAndStandsOut(lint, picture, label);
    }
}

void PictureLint::LabelsAreDistinct(DataLint& lint)
{
    std::map<std::string, std::vector<const LintManifest::Label*>> labelsOf; // by picture
    for (const LintManifest::Label& label : lint.GetManifest().labels)
        if (!label.frameNumber)
            labelsOf[PictureWithoutExtension(label.picture)].push_back(&label);
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        std::map<std::string, std::string> shown; // text -> the picture showing it
        for (const LintManifest::Object& object : level.objects)
        {
            const auto labels = labelsOf.find(PictureWithoutExtension(object.picture));
            if (labels == labelsOf.end())
                continue;
            for (const LintManifest::Label* label : labels->second)
            {
                const auto [first, added] = shown.emplace(label->text, object.picture);
                if (!added && ThingOf(first->second) != ThingOf(object.picture))
                    lint.Fail(level.path + ": " + object.picture + " and " + first->second +
                              " both show \"" + label->text + "\"");
            }
        }
    }
}

void PictureLint::TextsStandOut(DataLint& lint)
{
    for (const TextOnPicture& text : TextsOnPictures())
        TextOnPictureStandsOut(lint, text);
    std::map<std::string, std::vector<Layer>> layers; // by level, read once
    for (const TextOnLevel& text : TextsOnLevels())
    {
        auto level = layers.find(text.level);
        if (level == layers.end())
            level = layers.emplace(text.level, Layers(text.level)).first;
        TextOnLevelStandsOut(lint, text, level->second);
    }
}

void PictureLint::ButtonsAreLabelled(DataLint& lint)
{
    // The HUD's buttons and the main menu's profiles button are pictures alone. The hint
    // button's ready and charging pictures keep their mark clear of the charging text (a rule
    // of its own); the detector's base names the button above it.
    static const char* const kButtons[] = {
        "images/interface/hud/hint_button_on",
        "images/interface/hud/hint_button_over",
        "images/interface/hud/hint_button_clicked",
        "images/interface/hud/hint_button_off",
        "images/interface/hud/osnovanie",
        "images/interface/hud/button_menu",
        "images/interface/hud/button_menu_over",
        "images/interface/hud/button_menu_clicked",
        "images/interface/hud/book_off",
        "images/interface/hud/book_on",
        "images/interface/hud/book_over",
        "images/interface/hud/book_clicked",
        "images/interface/main_menu/button_profiles",
    };
    for (const char* button : kButtons)
    {
        const auto& labels = lint.GetManifest().labels;
        if (std::none_of(labels.begin(), labels.end(),
                         [&](const LintManifest::Label& label)
                         { return PictureWithoutExtension(label.picture) == button; }))
            lint.Fail(std::string(button) + ": the button has no label");
    }
}

void PictureLint::ArrowsPointTheirWay(DataLint& lint)
{
    static const char* const kWays[] = {"up", "down", "left", "right"};
    for (const Arrow& arrow : kArrows)
        for (const char* state : {"", "_over", "_clicked"})
        {
            const std::string picture = std::string(arrow.picture) + state;
            if (!lint.PictureExists(picture))
                continue; // a missing picture the code names is reported as such
            if (!PointsTheWay(Load(picture), arrow.way))
                lint.Fail(picture + ": the arrow does not point " +
                          kWays[static_cast<int>(arrow.way)]);
        }
}

void PictureLint::CloseUpsAreCentred(DataLint& lint)
{
    const Pixels form = Load(kCloseUpForm);
    if (form.Empty())
        return; // reported as a missing picture the code names
    for (const std::string& file : lint.FilesUnder("data/levels"))
    {
        const auto root = fs::path(file).extension() == ".xml" ? ParseXmlFile(file) : nullptr;
        if (!root || root->name != "closeup")
            continue;
        for (const XmlAttribute* attribute : root->attributes)
        {
            if (attribute->name.rfind("back", 0) != 0)
                continue;
            const Pixels picture = Load(attribute->value);
            const int cx = kCloseUpPictureX + picture.width / 2;
            const int cy = kCloseUpPictureY + picture.height / 2;
            int left = 0, top = 0, right = 0, bottom = 0;
            const bool open = Opening(form, cx, cy, left, top, right, bottom);
            const bool centred = open && std::abs(left + right - 2 * cx) <= 2 &&
                                 std::abs(top + bottom - 2 * cy) <= 2;
            const bool fills = open && left >= kCloseUpPictureX && top >= kCloseUpPictureY &&
                               right < kCloseUpPictureX + picture.width &&
                               bottom < kCloseUpPictureY + picture.height;
            if (!centred || !fills)
                lint.Fail(file + ": " + attribute->value + " (" + std::to_string(picture.width) +
                          " x " + std::to_string(picture.height) +
                          ") does not fill the close-up form's opening centred");
        }
    }
}

void PictureLint::ItemPicturesClearTheirCaption(DataLint& lint)
{
    // Where the dialogs draw a picture (its top-left) and the baseline of their text's first
    // line: the found-item dialog, and the large help dialog the code opens with a picture.
    struct Dialog
    {
        const char* what;
        int pictureX, pictureY, textBaseline;
    };
    constexpr Dialog kFoundItem{"the found-item dialog", 82, 28, 295};
    constexpr Dialog kHelp{"the help dialog", 94, 29, 270};
    std::vector<std::pair<std::string, Dialog>> shown = {
        {"images/interface/icons/computer_code_big", kFoundItem},
        {"images/interface/icons/note_big", kFoundItem},
        {"images/interface/icons/kerosene_lantern_big", kFoundItem},
        {"images/interface/help_dialog/stickers/level_1_suitcase_sticker", kHelp},
    };
    for (const ItemPictures& item : Items(lint))
        shown.push_back({item.picture, kFoundItem});
    ImageFont& font = lint.Font(kPictureSimpleFont);
    std::set<std::string> reported;
    for (const auto& [picture, dialog] : shown)
    {
        const Pixels pixels = Load(picture);
        const int textTop = dialog.textBaseline + font.AscentPadding() - font.Ascent();
        if (!pixels.Empty() && dialog.pictureY + pixels.height > textTop &&
            reported.insert(picture).second)
            lint.Fail(picture + ": its bottom (" + std::to_string(dialog.pictureY + pixels.height) +
                      ") lies over the text of " + dialog.what + " (from " +
                      std::to_string(textTop) + ")");
    }
}

void PictureLint::ItemIconsMatchTheirPictures(DataLint& lint)
{
    constexpr int kCells = 8;
    constexpr double kSameShape = 0.85;
    for (const ItemPictures& item : Items(lint))
    {
        const Pixels icon = Load(item.icon), picture = Load(item.picture);
        if (icon.Empty() || picture.Empty())
            continue; // reported by the item rules
        const Look a = LookOf(icon, kCells), b = LookOf(picture, kCells);
        if (SameCells(a, b) < kSameShape * a.mask.size() ||
            LintPicture::ColourDistance(a.rgb, b.rgb) > kSameColour)
            lint.Fail(item.where + ": the icon " + item.icon + " does not look like its picture " +
                      item.picture);
    }
    for (const ItemPictures& standIn : StandIns(lint))
        CheckColourOfIcon(lint, standIn);
    for (const ItemPictures& look : OtherLooks(lint))
    {
        const Pixels icon = Load(look.icon), picture = Load(look.picture);
        if (!icon.Empty() && !picture.Empty() &&
            SameCells(LookOf(icon, kCells), LookOf(picture, kCells)) < kSameShape * kCells * kCells)
            lint.Fail(look.where + ": " + look.picture + " is not drawn in the shape of " +
                      look.icon);
        CheckColourOfIcon(lint, look);
    }
}

void PictureLint::BubblesHoldTheirText(DataLint& lint)
{
    ImageFont& font = lint.Font("fonts/frameComicsFont.txt");
    Graphics measuring(nullptr);
    measuring.SetTextFont(&font);
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        if (!root || root->AttributeValue("level_type") != "frame_comics")
            continue;
        for (const XmlNode* panel : root->children)
            for (const XmlNode* bubble : panel->children)
            {
                const Pixels picture = Load(bubble->AttributeValue("bulb_image"));
                double bubbleX = 0, bubbleY = 0, textX = 0, textY = 0;
                int width = 0, spacing = -1;
                std::istringstream(bubble->AttributeValue("bulb_pos")) >> bubbleX >> bubbleY;
                std::istringstream(bubble->AttributeValue("text_pos")) >> textX >> textY >> width >>
                    spacing;
                const std::wstring text =
                    lint.Texts().Lookup(std::atoi(bubble->AttributeValue("text").c_str()));
                const int height = Graphics::MeasureWrappedHeight(
                    measuring, width, text, spacing < 0 ? Graphics::kFontLineSpacing : spacing);
                const int left = static_cast<int>(textX - bubbleX);
                const int top =
                    static_cast<int>(textY - bubbleY) + font.AscentPadding() - font.Ascent();
                const bool inside = picture.Seen(left, top) && picture.Seen(left + width, top) &&
                                    picture.Seen(left, top + height) &&
                                    picture.Seen(left + width, top + height);
                if (!inside)
                    lint.Fail(level.path + ": the text of bubble " +
                              bubble->AttributeValue("text") + " runs out of its bubble");
            }
    }
}

void PictureLint::LabelledThingsAnswerAClick(DataLint& lint)
{
    std::set<std::string> reported;
    for (const LintManifest::State* state : LevelState::States(lint.GetManifest()))
    {
        const std::set<std::string> reachable = LevelState::Reachable(lint, state);
        for (const LintManifest::Level& level : lint.GetManifest().levels)
        {
            if (LevelTypeOf(level.type) != LevelType::Xo ||
                !reachable.count(LevelState::Folded(level.path)))
                continue;
            const std::set<std::string> own = ObjectsAnsweringThemselves(level.path);
            const LevelState shown(lint, level, state);
            for (const LevelState::Thing& thing : shown.Things())
            {
                const int x = thing.MiddleX(), y = thing.MiddleY();
                // A thing with an opened picture opens and shuts on a click.
                if (thing.labels.empty() || thing.backdrop || own.count(thing.name) ||
                    lint.PictureExists(thing.picture + "_opened") ||
                    (shown.ZoneAt(x, y) && Answers(*shown.ZoneAt(x, y))) ||
                    !reported.insert(level.path + " " + thing.name).second)
                    continue;
                const std::string off = ZonesOffAt(shown, x, y);
                lint.Fail(level.path + ": " + thing.name +
                          " is labelled, but at times no zone answers a click on it" +
                          (off.empty() ? "" : " (" + off + " may be off)") + ", " +
                          LevelState::Describe(state));
            }
        }
    }
}

namespace
{

// A label and a tooltip name one thing: the tooltip holds the label's words or their head (the
// words before a comma or a colon), or the label ends with the tooltip's ("open safe" of "The
// safe", not "feeder pump" of "The feeder").
bool OneThing(const std::string& label, const std::wstring& tooltip)
{
    const std::string words = PlaceNames::Words(label);
    const std::string head = PlaceNames::Words(PlaceNames::Head(label));
    return ThingNames::Names(tooltip, Platform::Utf8ToWide(words)) ||
           ThingNames::Names(tooltip, Platform::Utf8ToWide(head)) ||
           ThingNames::EndsWithName(
               Platform::Utf8ToWide(words),
               Platform::Utf8ToWide(PlaceNames::Words(Platform::WideToUtf8(tooltip))));
}

} // namespace

void PictureLint::LabelsAndTheirTooltipsAgree(DataLint& lint)
{
    std::set<std::string> reported;
    for (const LintManifest::State* state : LevelState::States(lint.GetManifest()))
        for (const LintManifest::Level& level : lint.GetManifest().levels)
        {
            if (LevelTypeOf(level.type) != LevelType::Xo)
                continue;
            const LevelState shown(lint, level, state);
            for (const LevelState::Thing& thing : shown.Things())
            {
                const ZoneRecord* zone = shown.ZoneAt(thing.MiddleX(), thing.MiddleY());
                if (thing.backdrop || !zone || zone->text.empty())
                    continue;
                for (const LintManifest::Label* label : thing.labels)
                    if (!OneThing(label->text, zone->text) &&
                        reported.insert(level.path + " " + label->text + " " + zone->name).second)
                        lint.Fail(level.path + ": the label \"" + label->text +
                                  "\" and the tooltip \"" + Platform::WideToUtf8(zone->text) +
                                  "\" of the zone " + zone->name + " over it name two things, " +
                                  LevelState::Describe(state));
            }
        }
}

namespace
{

// Where (a level and a picture) and when (a chapter's state, by its name) a thing is added.
struct Added
{
    std::string where;
    std::string when;
};

using AddedThingCheck = std::function<void(const LevelState& shown, const LevelState::Thing& thing,
                                           const Added& added)>;

// Each thing a chapter's state adds to a location, with the location as that state shows it.
void ForEachAddedThing(DataLint& lint, const AddedThingCheck& check)
{
    for (const LintManifest::State* state : LevelState::States(lint.GetManifest()))
        for (const LintManifest::Level& level :
             state ? lint.GetManifest().levels : std::vector<LintManifest::Level>{})
        {
            if (LevelTypeOf(level.type) != LevelType::Xo)
                continue;
            const LevelState shown(lint, level, state);
            for (const LevelState::Thing& thing : shown.Things())
                if (thing.added)
                    check(shown, thing,
                          {level.path + ": " + thing.picture, LevelState::Describe(state)});
        }
}

// Reports the problem once per added thing, in the first state that shows it.
void ReportOnce(DataLint& lint, std::set<std::string>& reported, const Added& added,
                const std::string& problem)
{
    if (reported.insert(added.where).second)
        lint.Fail(added.where + problem + added.when);
}

} // namespace

void PictureLint::AddedThingsAreLabelledOrParts(DataLint& lint)
{
    std::set<std::string> reported;
    ForEachAddedThing(
        lint,
        [&](const LevelState& shown, const LevelState::Thing& added, const Added& where)
        {
            const int x = added.MiddleX(), y = added.MiddleY();
            const auto partOf = [&](const LevelState::Thing& thing)
            {
                return &thing != &added && !thing.backdrop && !thing.labels.empty() &&
                       thing.box.Contains(x, y);
            };
            const auto standsFor = [&](const LevelState::Thing& taken)
            { return taken.box.x == added.box.x && taken.box.y == added.box.y; };
            if (!added.labels.empty() ||
                std::any_of(shown.Things().begin(), shown.Things().end(), partOf) ||
                std::any_of(shown.TakenAway().begin(), shown.TakenAway().end(), standsFor))
                return;
            ReportOnce(lint, reported, where,
                       ", which the story adds, has no label and lies on no labelled thing: it "
                       "looks like a thing of its own, ");
        });
}

void PictureLint::AddedThingsAnswerAboutThemselves(DataLint& lint)
{
    std::set<std::string> reported;
    ForEachAddedThing(
        lint,
        [&](const LevelState& shown, const LevelState::Thing& added, const Added& where)
        {
            const ZoneRecord* zone = shown.ZoneAt(added.MiddleX(), added.MiddleY());
            if (added.labels.empty() || !zone || !zone->locked || zone->lockedText.empty())
                return;
            // The thing by its head word: "open safe" is a safe.
            const std::wstring words =
                ThingNames::Words(Platform::Utf8ToWide(added.labels.front()->text));
            const std::wstring head = words.substr(words.rfind(L' ', words.size() - 2) + 1);
            if (ThingNames::Names(zone->text, head) || ThingNames::Names(zone->lockedText, head))
                return;
            ReportOnce(lint, reported, where,
                       ", which the story adds, answers through " + zone->name +
                           " about something else: \"" + Platform::WideToUtf8(zone->lockedText) +
                           "\", ");
        });
}

void PictureLint::ZonesAreDrawn(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        if (LevelTypeOf(level.type) != LevelType::Xo || level.zones.empty())
            continue;
        const std::vector<std::string> why = UnmarkedZones(lint, level);
        for (size_t i = 0; i < level.zones.size(); ++i)
            if (!why[i].empty())
                lint.Fail(level.path + ": zone " + level.zones[i].name +
                          " is not drawn as a labelled object that stands out (" + why[i] + ")");
    }
}

void PictureLint::LabelsKeepClearOfMarks(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    for (const LintManifest::Label& label : manifest.labels)
        for (const LintManifest::Mark& mark : manifest.marks)
        {
            const int left = std::max(label.x, mark.x), top = std::max(label.y, mark.y);
            const int right = std::min(label.x + label.width, mark.x + mark.width);
            const int bottom = std::min(label.y + label.height, mark.y + mark.height);
            const bool crosses = left < right && top < bottom;
            const bool within = label.x >= mark.x && label.y >= mark.y &&
                                label.x + label.width <= mark.x + mark.width &&
                                label.y + label.height <= mark.y + mark.height;
            if (mark.picture == label.picture && crosses && !within)
                lint.Fail(label.picture + ": the label \"" + label.text +
                          "\" lies across a shape drawn at " + std::to_string(mark.x) + " " +
                          std::to_string(mark.y) + " " + std::to_string(mark.width) + " x " +
                          std::to_string(mark.height));
        }
}

void PictureLint::ShadowsJoinTheirThings(DataLint& lint)
{
    static const std::string kShade = "_shade";
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        for (const LintManifest::Object& shadow : level.objects)
        {
            if (shadow.name.size() <= kShade.size() ||
                shadow.name.compare(shadow.name.size() - kShade.size(), kShade.size(), kShade))
                continue;
            const std::string owner = shadow.name.substr(0, shadow.name.size() - kShade.size());
            const Rect box(shadow.x, shadow.y, shadow.width, shadow.height);
            const auto apart = [&](const LintManifest::Object& thing)
            {
                const Rect overlap =
                    box.Intersection(Rect(thing.x, thing.y, thing.width, thing.height));
                return overlap.width <= 0 || overlap.height <= 0;
            };
            for (const LintManifest::Object& thing : level.objects)
                if (thing.name == owner && apart(thing))
                    lint.Fail(level.path + ": the shadow " + shadow.name + " lies apart from " +
                              owner + ": it reads as a thing of its own");
        }
}

} // namespace Vorn
