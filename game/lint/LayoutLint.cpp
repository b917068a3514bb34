#include "game/lint/LayoutLint.h"

#include "framework/core/Paths.h"
#include "framework/core/Rect.h"
#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/app/CGameApp.h"
#include "game/boards/comics/ComicsPhrase.h"
#include "game/boards/location/CIncreaseDialog.h"
#include "game/boards/location/CXoBoard.h"
#include "game/boards/location/StartHelpPanel.h"
#include "game/boards/minigames/CBalanceCalculatingBoard.h"
#include "game/boards/minigames/CShootingBoard.h"
#include "game/boards/minigames/MiniGameFrame.h"
#include "game/dialogs/CCpcDialog.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/frontend/CCreateUserDialog.h"
#include "game/frontend/CDeleteUserDialog.h"
#include "game/frontend/CMainMenu.h"
#include "game/frontend/COptionsDialog.h"
#include "game/frontend/CUserManagerDialog.h"
#include "game/lint/DataLint.h"
#include "game/lint/LintBoardObject.h"
#include "game/lint/LintParts.h"
#include "game/lint/LintPicture.h"
#include "game/lint/PlaceNames.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/XmlNode.h"
#include "game/story/LevelNames.h"
#include "platform/particles/EmitterFile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace Vorn
{

namespace
{

namespace fs = std::filesystem;

constexpr int kLayoutScreenWidth = 1024, kLayoutScreenHeight = 768;
const Rect kLayoutScreen(0, 0, kLayoutScreenWidth, kLayoutScreenHeight);
constexpr const char* kLayoutSimpleFont = "fonts/simpleFont.txt";
constexpr const char* kBalanceFont = "fonts/balanceFont.txt";
// A name as wide as the name box takes: eight of the widest letter.
constexpr const wchar_t* kWidestName = L"WWWWWWWW";

bool IsEmpty(const Rect& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return !IsEmpty(a.Intersection(b));
}

bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string LayoutWithoutExtension(const std::string& path)
{
    return LintPicture::WithoutExtension(path);
}

std::pair<int, int> TwoNumbers(const std::string& text)
{
    int a = 0, b = 0;
    std::istringstream(text) >> a >> b;
    return {a, b};
}

// A picture as a board draws it: where, inside which clip, and its pixels (the first cell of a
// strip).
struct Placed
{
    std::string picture;
    int x = 0, y = 0;
    int queue = 0;
    Rect clip = kLayoutScreen;
    LintPicture pixels;

    Rect Bounds() const { return {x, y, pixels.width, pixels.height}; }
    // Some seen pixel of it lies inside the box.
    bool Covers(const Rect& box) const
    {
        const Rect area = box.Intersection(Bounds()).Intersection(clip);
        for (int py = area.y; py < area.y + area.height; ++py)
            for (int px = area.x; px < area.x + area.width; ++px)
                if (pixels.Seen(px - x, py - y))
                    return true;
        return false;
    }
};

LintPicture FirstCell(const std::string& picture)
{
    LintPicture pixels = LintPicture::Load(picture);
    const auto side = ParseXmlFile(LayoutWithoutExtension(picture) + ".xml");
    const int across = side ? std::max(1, std::atoi(side->AttributeValue("cols", "1").c_str())) : 1;
    const int down = side ? std::max(1, std::atoi(side->AttributeValue("rows", "1").c_str())) : 1;
    if (pixels.Empty() || (across == 1 && down == 1))
        return pixels;
    const int width = pixels.width / across, height = pixels.height / down;
    std::vector<uint32_t> cell;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            cell.push_back(pixels.At(x, y));
    return {width, height, std::move(cell)};
}

Placed PlaceAt(const std::string& picture, int x, int y, const Rect& clip = kLayoutScreen)
{
    return {LayoutWithoutExtension(picture), x, y, 0, clip, FirstCell(picture)};
}

// Where the board draws a fixed picture: at (x, y), with these stand-ins for places that
// depend on the picture's size.
constexpr int kBottom = -1;     // y: against the bottom edge
constexpr int kRight = -1;      // x: against the right edge
constexpr int kCentred = -2;    // x: centred
constexpr int kAfterBook = -3;  // x: right of the HUD's book corner
constexpr int kScorePlace = -4; // x and y: centred on the shooting board's score

struct Fixed
{
    const char* picture;
    int x, y;
};

constexpr const char* kHudBook = "images/interface/hud/book_button";

const std::vector<std::pair<const char*, std::vector<Fixed>>>& BoardPictures()
{
    static const std::vector<std::pair<const char*, std::vector<Fixed>>> boards = {
        {"xo",
         {{"images/interface/hud/central_panel_2", kAfterBook, kBottom},
          {"images/interface/hud/central_panel_1_backgr", kAfterBook, kBottom},
          {kHudBook, 0, kBottom},
          {"images/interface/hud/help_button", kRight, kBottom},
          {"images/interface/hud/central_panel_1_foregrnd", kAfterBook, kBottom},
          {"images/interface/hud/osnovanie", 884, 660},
          {"images/interface/hud/button_menu", 111, 662},
          {"images/interface/hud/hint_button_on", 893, 723}}},
        {"suitcase",
         {{"images/interface/hud/hud_suitcase/background_top", 0, kBottom},
          {"images/interface/hud/hud_suitcase/button_left", 10, 670},
          {"images/interface/hud/hud_suitcase/button_right", 980, 670}}},
        {"dressup",
         {{"images/interface/hud/hud_suitcase/background_top", 0, kBottom},
          {"images/interface/hud/hud_suitcase/button_left", 10, 670},
          {"images/interface/hud/hud_suitcase/button_right", 980, 670}}},
        {"sort_of_goaf", {{"images/interface/hud/button_menu", 111, 662}}},
        {"shooting", {{"images/levels/level_12_shoot_to_glasses/form", kScorePlace, kScorePlace}}},
        {"comics",
         {{"images/interface/comics_icons/icons_back", 15, 15},
          {"images/interface/hud/comics_panel", 0, 0}}},
        {"frame_comics",
         {{"images/interface/hud/button_skip_all_sub", 0, kBottom},
          {"images/interface/hud/button_skip_all", 17, 710}}},
        {"main_menu",
         {{"images/interface/main_menu/button_play", 209, 515},
          {"images/interface/main_menu/button_settings", 440, 503},
          {"images/interface/main_menu/button_profiles", 253, 430},
          {"images/interface/main_menu/button_exit", 330, 600}}},
        {"load_screen", {{"images/interface/load_screen/load_inert", kCentred, 660}}},
    };
    return boards;
}

// The skip and hint buttons of a mini-game's frame (the skip button on its plate).
struct MiniGameButtons
{
    const char* type;
    int skipX, skipY, hintX, hintY;
};

constexpr MiniGameButtons kMiniGames[] = {
    {"suitcase", 917, 25, 911, 80},           {"dressup", 917, 25, 911, 80},
    {"puzzle", 917, 690, 911, 620},           {"glue_photo", 917, 690, 911, 620},
    {"shooting", 917, 25, 911, 80},           {"compare_palmatogram", 917, 690, 911, 620},
    {"lown_mower", 917, 690, 911, 620},       {"balance_calculating", 917, 690, 911, 620},
    {"laser_lock", 923, 697, 917, 598},       {"sort_of_goaf", 917, 25, 911, 80},
    {"decoding_records", 917, 690, 911, 620},
};

constexpr const char* kSkipPlate = "images/levels/level_18_laser_barrier_game/button_skip_sub";
constexpr const char* kSkipButton = "images/levels/level_18_laser_barrier_game/button_skip";
constexpr const char* kHintButton = "images/levels/level_18_laser_barrier_game/button_hint";

const MiniGameButtons* MiniGameOf(const std::string& type)
{
    for (const MiniGameButtons& game : kMiniGames)
        if (type == game.type)
            return &game;
    return nullptr;
}

std::vector<Placed> FixedPictures(const std::string& type)
{
    std::vector<Placed> placed;
    const int book = LintPicture::Load(kHudBook).width;
    for (const auto& [board, pictures] : BoardPictures())
    {
        if (type != board)
            continue;
        for (const Fixed& fixed : pictures)
        {
            Placed picture = PlaceAt(fixed.picture, fixed.x, fixed.y);
            const int w = picture.pixels.width, h = picture.pixels.height;
            picture.x = fixed.x == kRight        ? kLayoutScreenWidth - w
                        : fixed.x == kCentred    ? kLayoutScreenWidth / 2 - w / 2
                        : fixed.x == kAfterBook  ? book
                        : fixed.x == kScorePlace ? CShootingBoard::kScoreCentre - w / 2
                                                 : fixed.x;
            picture.y = fixed.y == kBottom       ? kLayoutScreenHeight - h
                        : fixed.y == kScorePlace ? CShootingBoard::kScoreCentre - h / 2
                                                 : fixed.y;
            placed.push_back(std::move(picture));
        }
    }
    if (const MiniGameButtons* game = MiniGameOf(type))
    {
        Placed skip = PlaceAt(kSkipButton, game->skipX, game->skipY);
        Placed plate = PlaceAt(kSkipPlate, 0, 0);
        plate.x = skip.x + (skip.pixels.width - plate.pixels.width) / 2 - 1;
        plate.y = skip.y + (skip.pixels.height - plate.pixels.height) / 2;
        placed.push_back(std::move(plate));
        placed.push_back(std::move(skip));
        placed.push_back(PlaceAt(kHintButton, game->hintX, game->hintY));
    }
    return placed;
}

// The "Object" elements of a part file, as their render queues order them.
std::vector<Placed> ObjectsOf(const std::string& file, const Rect& clip = kLayoutScreen)
{
    std::vector<Placed> placed;
    const auto root = file.empty() ? nullptr : ParseXmlFile(file);
    for (const XmlNode* object : root ? root->children : std::vector<XmlNode*>{})
    {
        const std::string image = object->AttributeValue("image");
        if (object->name != "Object" || image.find(".emt") != std::string::npos)
            continue;
        const auto [x, y] = TwoNumbers(object->AttributeValue("pos", "0 0"));
        Placed picture = PlaceAt(image, x, y, clip);
        picture.queue = std::atoi(object->AttributeValue("render_queue", "1").c_str());
        placed.push_back(std::move(picture));
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.queue < b.queue; });
    return placed;
}

// A framed comic page's panels: each panel's objects and bubbles inside its clip, then the
// page's panel borders over all of them.
void AddPanels(const XmlNode& page, std::vector<Placed>& stack)
{
    for (const XmlNode* panel : page.children)
    {
        Rect clip = kLayoutScreen;
        std::istringstream in(panel->AttributeValue("clip_rect"));
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (in >> x1 >> y1 >> x2 >> y2)
            clip = {x1, y1, x2 - x1, y2 - y1};
        for (Placed& object : ObjectsOf(panel->AttributeValue("xml"), clip))
            stack.push_back(std::move(object));
        for (const XmlNode* bubble : panel->children)
        {
            const auto [bx, by] = TwoNumbers(bubble->AttributeValue("bulb_pos"));
            stack.push_back(PlaceAt(bubble->AttributeValue("bulb_image"), bx, by, clip));
        }
    }
    const std::string over = page.AttributeValue("over_image");
    if (!over.empty())
        stack.push_back(PlaceAt(over, 0, 0));
}

// A text the code draws at a fixed place, and the box of its line.
struct CodeText
{
    std::string text;
    Rect box;
};

class Fonts
{
public:
    explicit Fonts(DataLint& lint) : lint(lint) {}
    ImageFont& Simple() { return lint.Font(kLayoutSimpleFont); }
    ImageFont& Balance() { return lint.Font(kBalanceFont); }

private:
    DataLint& lint;
};

CodeText Line(ImageFont& font, const std::wstring& text, int x, int baseline, bool centred)
{
    const int width = font.MeasureText(text);
    return {Platform::WideToUtf8(text),
            Rect(centred ? x - width / 2 : x, baseline - font.Ascent(), width, font.Height())};
}

// A text with its one placeholder filled in.
std::wstring Filled(const std::wstring& format, const std::wstring& value)
{
    std::wstring text = format;
    for (const wchar_t* placeholder : {L"%s", L"%d", L"%i"})
        if (const size_t at = text.find(placeholder); at != std::wstring::npos)
            return text.replace(at, 2, value);
    return text;
}

// The texts a board draws at fixed places over its pictures.
std::vector<CodeText> CodeTexts(DataLint& lint, Fonts& fonts, const std::string& type)
{
    std::vector<CodeText> texts;
    const GameTexts& words = lint.Texts();
    if (type == "main_menu")
    {
        const int centre =
            253 + LintPicture::Load("images/interface/main_menu/button_profiles").width / 2;
        texts.push_back(
            Line(fonts.Simple(), Filled(words.Lookup(204), kWidestName), centre, 455, true));
        // The second line says how to go on, or that the story is over: the wider counts.
        const std::wstring& goOn = words.Lookup(CMainMenu::kSecondLineText);
        const std::wstring& over = words.Lookup(CMainMenu::kStoryOverText);
        const bool wider = fonts.Simple().MeasureText(over) > fonts.Simple().MeasureText(goOn);
        texts.push_back(Line(fonts.Simple(), wider ? over : goOn, centre, 475, true));
    }
    else if (type == "load_screen")
        texts.push_back(Line(fonts.Simple(), words.Lookup(230), kLayoutScreenWidth / 2, 650, true));
    else if (type == "shooting")
        texts.push_back(Line(fonts.Balance(), std::to_wstring(CShootingBoard::kHitsToWin),
                             CShootingBoard::kScoreCentre, CShootingBoard::kScoreTextY, true));
    else if (type == "compare_palmatogram")
        texts.push_back(Line(fonts.Simple(), Filled(words.Lookup(1207), L"5"), 700, 40, false));
    else if (type == "balance_calculating")
    {
        std::vector<BalanceEntry> figures;
        for (const auto& row : CBalanceCalculatingBoard::BookRows())
            figures.insert(figures.end(), row.begin(), row.end());
        for (size_t n = 0; n < 10; ++n)
            figures.push_back(CBalanceCalculatingBoard::ResultFigure(n, 9));
        for (const BalanceEntry& figure : figures)
            texts.push_back(Line(fonts.Balance(), figure.text, figure.TextLeft(fonts.Balance()),
                                 static_cast<int>(figure.textY), false));
    }
    return texts;
}

// Each label of the stack's pictures lies inside the screen and its clip, under no picture
// drawn after its own and clear of the code's texts; the problems found.
std::vector<std::string> LabelProblems(DataLint& lint, const std::vector<Placed>& stack,
                                       const std::vector<CodeText>& texts = {})
{
    std::vector<std::string> problems;
    for (size_t i = 0; i < stack.size(); ++i)
        for (const LintManifest::Label* label : lint.LabelsOf(stack[i].picture))
        {
            const Rect box(stack[i].x + label->x, stack[i].y + label->y, label->width,
                           label->height);
            const std::string what = "the label \"" + label->text + "\" of " + stack[i].picture;
            if (!Inside(box, kLayoutScreen.Intersection(stack[i].clip)))
                problems.push_back(what + " is cut off by the screen or its panel");
            const auto cover =
                std::find_if(stack.begin() + static_cast<std::ptrdiff_t>(i) + 1, stack.end(),
                             [&](const Placed& later) { return later.Covers(box); });
            if (cover != stack.end())
                problems.push_back(cover->picture + " covers " + what);
            for (const CodeText& text : texts)
                if (Overlap(text.box, box))
                    problems.push_back("the text \"" + text.text + "\" is drawn over " + what);
        }
    return problems;
}

// Picture paths compared as the game finds files: letter case and the separator folded, the
// extension left out.
std::string FoldedPicture(const std::string& picture)
{
    std::string folded = LayoutWithoutExtension(picture);
    std::replace(folded.begin(), folded.end(), '\\', '/');
    std::transform(folded.begin(), folded.end(), folded.begin(), ::tolower);
    return folded;
}

// A level's objects as a story state leaves them: its own less the ones taken away, and the
// ones added, in the order the board draws them.
std::vector<Placed> ObjectsInState(const std::string& level, const std::string& background,
                                   const LintManifest::State* state)
{
    std::vector<Placed> objects = ObjectsOf(background);
    if (!state)
        return objects;
    for (const LintManifest::Placement& added : state->added)
        if (FoldedPicture(added.level) == FoldedPicture(level))
        {
            Placed object = PlaceAt(added.picture, added.x, added.y);
            object.queue = added.layer;
            objects.push_back(std::move(object));
        }
    for (const LintManifest::Placement& deleted : state->deleted)
        if (FoldedPicture(deleted.level) == FoldedPicture(level))
            std::erase_if(
                objects, [&](const Placed& object)
                { return FoldedPicture(object.picture) == FoldedPicture(deleted.picture); });
    std::stable_sort(objects.begin(), objects.end(),
                     [](const Placed& a, const Placed& b) { return a.queue < b.queue; });
    return objects;
}

// Whether the state adds objects to the level or takes some away.
bool Touches(const LintManifest::State& state, const std::string& level)
{
    const auto here = [&](const LintManifest::Placement& p)
    { return FoldedPicture(p.level) == FoldedPicture(level); };
    return std::any_of(state.added.begin(), state.added.end(), here) ||
           std::any_of(state.deleted.begin(), state.deleted.end(), here);
}

// The labels that a labelled object the story adds to a level covers when it comes alone onto
// the level as first shown: the story may add it at any moment, not only where a chapter ends.
// An object the same state takes away from the very same place is replaced, not covered.
std::vector<std::string> AddedObjectCovers(DataLint& lint, const std::vector<Placed>& level,
                                           const LintManifest::State& state, const Placed& added)
{
    std::vector<std::string> problems;
    if (lint.LabelsOf(added.picture).empty())
        return problems; // an unlabelled one draws the story's change (an opened box)
    const auto replaced = [&](const Placed& object)
    {
        return object.x == added.x && object.y == added.y &&
               std::any_of(
                   state.deleted.begin(), state.deleted.end(),
                   [&](const LintManifest::Placement& deleted)
                   { return FoldedPicture(deleted.picture) == FoldedPicture(object.picture); });
    };
    for (const Placed& object : level)
    {
        if (object.queue > added.queue || replaced(object))
            continue; // drawn over the added one, or gone
        for (const LintManifest::Label* label : lint.LabelsOf(object.picture))
            if (added.Covers(
                    Rect(object.x + label->x, object.y + label->y, label->width, label->height)))
                problems.push_back(added.picture + ", which the story adds, covers the label \"" +
                                   label->text + "\" of " + object.picture);
    }
    return problems;
}

// An unlabelled object the story adds over a sign (a picture whose label shows a way) draws a
// change of it (a light in a passage): it lies wholly on the sign's picture, since one reaching
// over its edge draws over the sign, whose whole picture reads as its label.
std::vector<std::string> AddedPartCrosses(DataLint& lint, const std::vector<Placed>& level,
                                          const Placed& added)
{
    std::vector<std::string> problems;
    if (!lint.LabelsOf(added.picture).empty())
        return problems; // a thing of its own, checked above
    for (const Placed& object : level)
    {
        const Rect bounds = object.Bounds();
        const std::vector<const LintManifest::Label*> labels = lint.LabelsOf(object.picture);
        if (object.queue > added.queue || labels.empty() ||
            !PlaceNames::ShowsAWay(labels.front()->text) || !added.Covers(bounds))
            continue;
        bool outside = false;
        for (int py = 0; py < added.pixels.height && !outside; ++py)
            for (int px = 0; px < added.pixels.width && !outside; ++px)
                outside = added.pixels.Seen(px, py) && !bounds.Contains(added.x + px, added.y + py);
        if (outside)
            problems.push_back(added.picture + ", which the story adds, reaches over the edge of " +
                               object.picture + " (\"" + labels.front()->text + "\")");
    }
    return problems;
}

// An unlabelled object the story adds over a labelled thing that is no sign draws a change of
// it (the padlock cut open) or a thing of its own set against it (a ladder under a window): it
// reaches over none of the thing's edges by a few pixels only, which reads as a second picture
// laid askew over the thing.
std::vector<std::string> AddedPartAskew(DataLint& lint, const std::vector<Placed>& level,
                                        const Placed& added)
{
    constexpr int kAskew = 16;
    std::vector<std::string> problems;
    if (!lint.LabelsOf(added.picture).empty())
        return problems;
    const Rect over = added.Bounds();
    for (const Placed& object : level)
    {
        const Rect under = object.Bounds();
        const std::vector<const LintManifest::Label*> labels = lint.LabelsOf(object.picture);
        if (object.queue > added.queue || labels.empty() ||
            PlaceNames::ShowsAWay(labels.front()->text) || !added.Covers(under))
            continue;
        const int overhangs[] = {under.x - over.x, under.y - over.y,
                                 over.x + over.width - under.x - under.width,
                                 over.y + over.height - under.y - under.height};
        for (const int overhang : overhangs)
            if (overhang > 0 && overhang < kAskew)
            {
                problems.push_back(added.picture + ", which the story adds, reaches " +
                                   std::to_string(overhang) + " pixels over an edge of " +
                                   object.picture + " (\"" + labels.front()->text +
                                   "\"): it reads as laid askew over it");
                break;
            }
    }
    return problems;
}

// The places of the profile dialogs' parts, in the dialog's coordinates.
Rect PictureAt(const char* picture, int x, int y)
{
    const LintPicture pixels = LintPicture::Load(picture);
    return {x, y, pixels.width, pixels.height};
}

Rect CentredAt(const char* picture, int dialogWidth, int y)
{
    const LintPicture pixels = LintPicture::Load(picture);
    return {dialogWidth / 2 - pixels.width / 2, y, pixels.width, pixels.height};
}

constexpr const char* kOkPicture = "images/interface/user_manager_dialog/button_ok";
constexpr const char* kClosePicture = "images/interface/user_manager_dialog/button_close";

struct Part
{
    std::string name;
    Rect rect;
};

// No two parts overlap, each lies inside the form (w x h).
void CheckParts(DataLint& lint, const std::string& dialog, const std::vector<Part>& parts, int w,
                int h)
{
    for (size_t i = 0; i < parts.size(); ++i)
    {
        if (!Inside(parts[i].rect, Rect(0, 0, w, h)))
            lint.Fail(dialog + ": the " + parts[i].name + " reaches out of the form");
        for (size_t j = i + 1; j < parts.size(); ++j)
            if (Overlap(parts[i].rect, parts[j].rect))
                lint.Fail(dialog + ": the " + parts[i].name + " and the " + parts[j].name +
                          " overlap");
    }
}

// Labels of a picture drawn at (x, y) in a dialog, clear of its parts.
void CheckLabelsClear(DataLint& lint, const std::string& dialog, const char* picture, int x, int y,
                      const std::vector<Part>& parts)
{
    for (const LintManifest::Label* label : lint.LabelsOf(picture))
    {
        const Rect box(x + label->x, y + label->y, label->width, label->height);
        for (const Part& part : parts)
            if (Overlap(box, part.rect))
                lint.Fail(dialog + ": the " + part.name + " lies over the label \"" + label->text +
                          "\" of " + picture);
    }
}

void CheckProfileList(DataLint& lint)
{
    const LintPicture form = LintPicture::Load(CUserManagerDialog::kForm);
    const int w = form.width, h = form.height, top = (kLayoutScreenHeight - h) / 2;
    const Rect up = PictureAt(CUserManagerDialog::kUpButton, 338, 65);
    const Rect list(35, 65, w - 90, 175);
    // The rows reach one pixel into the scrollbar's column; its thumb shows from its first
    // seen column on.
    const LintPicture thumb = LintPicture::Load(CUserManagerDialog::kThumb);
    int left = thumb.width, right = 0;
    for (int y = 0; y < thumb.height; ++y)
        for (int x = 0; x < thumb.width; ++x)
            if (thumb.Seen(x, y))
                left = std::min(left, x), right = std::max(right, x + 1);
    const std::vector<Part> buttons = {
        {"up button", up},
        {"down button", PictureAt(CUserManagerDialog::kDownButton, 338, 210)},
        {"scrollbar", Rect(w - 56 + left, 65 + up.height, right - left, 171 - 2 * up.height)},
        {"scroll track", PictureAt(CUserManagerDialog::kScrollTrack, 338, 65)},
        {"close button", PictureAt(kClosePicture, w - 75, 8)},
        {"OK button", CentredAt(kOkPicture, w, 447 - top)},
        {"new button", CentredAt(CUserManagerDialog::kCreateButton, w, 490 - top)},
        {"delete button", CentredAt(CUserManagerDialog::kDeleteButton, w, 532 - top)},
    };
    const std::string dialog = "the profile list";
    for (const Part& button : buttons)
        if (Overlap(list, button.rect))
            lint.Fail(dialog + ": the " + button.name + " lies over the rows of names");
    // The scrolling parts lie on each other; the buttons below keep apart.
    CheckParts(lint, dialog, {buttons.begin() + 4, buttons.end()}, w, h);
    CheckParts(lint, dialog, {{"rows of names", list}}, w, h);
    CheckLabelsClear(lint, dialog, CUserManagerDialog::kForm, 0, 0, buttons);
}

void CheckNameDialogs(DataLint& lint, Fonts& fonts)
{
    const LintPicture form = LintPicture::Load(CCreateUserDialog::kForm);
    const LintPicture field = LintPicture::Load(CCreateUserDialog::kEntryField);
    const int w = form.width, h = form.height;
    ImageFont& font = fonts.Simple();
    const Rect nameBox(45, 87, w - 40, 25);
    // The edit box draws its text 4 pixels in, centred in its height.
    const Rect typed(nameBox.x + 4, nameBox.y + (nameBox.height - font.Height()) / 2,
                     std::min(font.MeasureText(kWidestName), nameBox.width - 8), font.Height());
    const std::string create = "the name dialog";
    bool onField = true;
    for (int y = typed.y; y < typed.y + typed.height; ++y)
        for (int x = typed.x; x < typed.x + typed.width; ++x)
            onField = onField && field.Seen(x - 45, y - 80);
    if (!onField)
        lint.Fail(create + ": the typed name does not lie on the entry field");
    if (lint.LabelsOf(CCreateUserDialog::kEntryField).empty())
        lint.Fail(create + ": the entry field says nothing of what to type");
    Graphics measuring(nullptr);
    measuring.SetTextFont(&font);
    const std::wstring taken = lint.Texts().Lookup(CCreateUserDialog::kNameTakenText);
    const Rect ok = CentredAt(kOkPicture, w, 190), close = PictureAt(kClosePicture, w - 75, 8);
    const std::vector<Part> parts = {
        {"typed name", typed},
        {"OK button", ok},
        {"close button", close},
        {"\"name taken\" text",
         Rect(35, 140, w - 70, Graphics::MeasureWrappedHeight(measuring, w - 70, taken))},
    };
    CheckParts(lint, create, parts, w, h);
    CheckLabelsClear(lint, create, CCreateUserDialog::kForm, 0, 0, parts);
    CheckLabelsClear(lint, create, CCreateUserDialog::kEntryField, 45, 80, parts);
    const std::wstring question =
        Filled(lint.Texts().Lookup(CDeleteUserDialog::kQuestionText), kWidestName);
    const std::vector<Part> deleting = {
        {"question",
         Rect(20, 115, w - 40, Graphics::MeasureWrappedHeight(measuring, w - 40, question))},
        {"delete button", CentredAt("images/interface/user_manager_dialog/button_delete", w, 190)},
        {"close button", close},
    };
    CheckParts(lint, "the delete dialog", deleting, w, h);
    CheckLabelsClear(lint, "the delete dialog", CCreateUserDialog::kForm, 0, 0, deleting);
}

// The panels and dialog forms the code draws over a board: where (kCentred: in the screen's
// middle both ways).
const std::vector<Fixed>& Panels()
{
    static const std::vector<Fixed> panels = {
        {"images/interface/hud/comics_panel", 0, 0}, // comic phrases and the start help
        {"images/interface/dialog_form/dialog_form", kCentred, kCentred},
        {"images/interface/help_dialog/dialog_form", kCentred, kCentred},
        {"images/interface/help_dialog/dialog_form_mini", kCentred, kCentred},
        {CCpcDialog::kForm, kCentred, kCentred},
        {CInGameDialog::kCloseUpForm, kCentred, kCentred},
        {COptionsDialog::kForm, kCentred, kCentred},
        {CUserManagerDialog::kForm, kCentred, kCentred},
        {CCreateUserDialog::kForm, kCentred, kCentred},
    };
    return panels;
}

// Which edge of the screen the seen pixels of a picture drawn at (x, y) reach or pass, keeping
// less than a margin from it; null for none.
const char* EdgeReached(const LintPicture& pixels, int x, int y)
{
    constexpr int kMargin = 4;
    int left = kLayoutScreenWidth, top = kLayoutScreenHeight, right = -1, bottom = -1;
    for (int py = 0; py < pixels.height; ++py)
        for (int px = 0; px < pixels.width; ++px)
            if (pixels.Seen(px, py))
            {
                left = std::min(left, x + px), right = std::max(right, x + px);
                top = std::min(top, y + py), bottom = std::max(bottom, y + py);
            }
    if (right < 0)
        return nullptr;
    return left < kMargin                            ? "left"
           : right >= kLayoutScreenWidth - kMargin   ? "right"
           : top < kMargin                           ? "top"
           : bottom >= kLayoutScreenHeight - kMargin ? "bottom"
                                                     : nullptr;
}

} // namespace

void LayoutLint::LevelLabelsAreUncovered(DataLint& lint)
{
    Fonts fonts(lint);
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        if (!root)
            continue; // reported by the level rules
        const std::string type = root->AttributeValue("level_type", "xo");
        const std::vector<CodeText> texts = CodeTexts(lint, fonts, type);
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (Overlap(texts[i].box, texts[j].box))
                    lint.Fail(level.path + ": the texts \"" + texts[i].text + "\" and \"" +
                              texts[j].text + "\" overlap");
        // The level as the story first shows it, then as each chapter's state changes it.
        std::vector<const LintManifest::State*> states = {nullptr};
        for (const LintManifest::State& state : lint.GetManifest().states)
            if (Touches(state, level.path))
                states.push_back(&state);
        std::set<std::string> reported;
        for (const LintManifest::State* state : states)
        {
            std::vector<Placed> stack =
                ObjectsInState(level.path, root->AttributeValue("background"), state);
            if (type == "frame_comics")
                AddPanels(*root, stack);
            for (Placed& picture : FixedPictures(type))
                stack.push_back(std::move(picture));
            for (const std::string& problem : LabelProblems(lint, stack, texts))
                if (reported.insert(problem).second)
                    lint.Fail(level.path + (state ? " (" + state->name + ")" : "") + ": " +
                              problem);
        }
        const std::vector<Placed> first = ObjectsOf(root->AttributeValue("background"));
        for (const LintManifest::State* state : states)
            for (const LintManifest::Placement& added :
                 state ? state->added : std::vector<LintManifest::Placement>{})
            {
                if (FoldedPicture(added.level) != FoldedPicture(level.path))
                    continue;
                Placed object = PlaceAt(added.picture, added.x, added.y);
                object.queue = added.layer;
                std::vector<std::string> problems = AddedObjectCovers(lint, first, *state, object);
                for (std::string& problem : AddedPartCrosses(lint, first, object))
                    problems.push_back(std::move(problem));
                for (std::string& problem : AddedPartAskew(lint, first, object))
                    problems.push_back(std::move(problem));
                for (const std::string& problem : problems)
                    if (reported.insert(problem).second)
                        lint.Fail(level.path + ": " + problem);
            }
    }
}

// The boxes an emitter's particles may cover when it stands at (x, y), by its parts and types.
std::vector<Rect> EffectAreas(const Platform::EmitterDefinition& emitter, int x, int y)
{
    std::vector<Rect> areas;
    for (const Platform::ParticlePartDefinition& part : emitter.parts)
        for (const Platform::ParticleTypeDefinition& type : part.types)
        {
            const bool round = type.shape == Platform::EmissionShape::Circle;
            const float born = type.shape == Platform::EmissionShape::Point ? 0 : 1;
            const float grown = std::max(type.sizeStart, type.sizeEnd) / 2;
            const float drift = type.speedMax * type.lifeMax / 1000;
            const int halfWidth =
                static_cast<int>(born * (round ? type.shapeWidth : type.shapeWidth / 2) +
                                 grown * static_cast<float>(type.frames->width) + drift);
            const int halfHeight =
                static_cast<int>(born * (round ? type.shapeWidth : type.shapeHeight / 2) +
                                 grown * static_cast<float>(type.frames->height) + drift);
            const int cx = x + static_cast<int>(part.offsetX);
            const int cy = y + static_cast<int>(part.offsetY);
            areas.emplace_back(cx - halfWidth, cy - halfHeight, 2 * halfWidth, 2 * halfHeight);
        }
    return areas;
}

// Where a zone's or a terrain item's emitter stands: at its "emitter_pos", else an item's at
// the centre of its picture on the ground (a zone's without one stays unplaced).
std::optional<std::pair<int, int>> EffectPlace(const LintManifest::Level& level,
                                               const XmlNode& element)
{
    if (element.FindAttribute("emitter_pos"))
        return TwoNumbers(element.AttributeValue("emitter_pos"));
    const std::string name = LowerCaseCp1251(element.AttributeValue("name"));
    for (const LintManifest::Object& object : level.objects)
        if (element.name == "Item" && object.name == name)
            return std::make_pair(object.x + object.width / 2, object.y + object.height / 2);
    return std::nullopt;
}

// The emitters of the particle file by their lower-case names.
std::map<std::string, std::shared_ptr<Platform::EmitterDefinition>> EmittersByName()
{
    std::map<std::string, std::shared_ptr<Platform::EmitterDefinition>> emitters;
    std::vector<std::string> errors;
    if (const auto file = Platform::EmitterFile::Load(CGameApp::kParticleFile, errors))
        for (const auto* entry : file->Emitters())
            emitters[LowerCaseCp1251(entry->name)] = entry->emitter;
    return emitters;
}

// What the code may draw over one close-up's picture at fixed places, each a choice of its
// own: the feeder's animation (a strip of 5 x 5 cells), each mirror in the laser barrier's
// four slots; nothing for the other close-ups.
std::vector<std::vector<Placed>> CloseUpExtras(DataLint& lint, const std::string& file)
{
    std::vector<std::vector<Placed>> choices;
    if (FoldedPicture(file) == FoldedPicture(LevelNames::kFeeder))
    {
        Placed cell = PlaceAt("images/levels/level_20_cow_shed_feeder/mehanizm", 163, 144);
        constexpr int kCellWidth = 231, kCellHeight = 249;
        std::vector<uint32_t> first;
        for (int y = 0; y < kCellHeight; ++y)
            for (int x = 0; x < kCellWidth; ++x)
                first.push_back(cell.pixels.Inside(x, y) ? cell.pixels.At(x, y) : 0);
        cell.pixels = LintPicture(kCellWidth, kCellHeight, std::move(first));
        choices.push_back({std::move(cell)});
    }
    if (FoldedPicture(file) == FoldedPicture(LevelNames::kLaserBarrier))
        for (const std::string& icon : lint.FilesUnder("images/interface/mirror_icons_on_increase"))
        {
            choices.emplace_back();
            const auto [width, height] = lint.PictureSize(icon);
            for (const auto& [x, y] : CIncreaseDialog::MirrorIconSpots(width, height))
                choices.back().push_back(PlaceAt(icon, x, y));
        }
    if (choices.empty())
        choices.emplace_back();
    return choices;
}

// What the mower repair draws over its picture and under the form: each part as fitted, and the
// handle.
std::vector<Placed> CloseUpUnderForm(const std::string& file)
{
    if (FoldedPicture(file) != FoldedPicture(LevelNames::kLawnMower))
        return {};
    constexpr const char* kMower = "images/levels/level_10_lawn_mower/";
    return {PlaceAt(std::string(kMower) + "tank", 258, 59),
            PlaceAt(std::string(kMower) + "chain", 200, 191),
            PlaceAt(std::string(kMower) + "casters", 64, 288),
            PlaceAt(std::string(kMower) + "handle", 183, 13)};
}

// Whether two pictures meet: a pixel seen in both.
bool Meet(const Placed& a, const Placed& b)
{
    const Rect area = a.Bounds().Intersection(b.Bounds());
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (a.pixels.Seen(x - a.x, y - a.y) && b.pixels.Seen(x - b.x, y - b.y))
                return true;
    return false;
}

// Whether the form hides some of what is drawn in the close-up: a seen pixel of it where the
// form is seen.
bool CutByTheForm(const Placed& form, const Placed& picture)
{
    for (int y = 0; y < picture.pixels.height; ++y)
        for (int x = 0; x < picture.pixels.width; ++x)
            if (picture.pixels.Seen(x, y) && form.pixels.Seen(picture.x + x, picture.y + y))
                return true;
    return false;
}

void LayoutLint::CloseUpLabelsAreUncovered(DataLint& lint)
{
    constexpr const char* kForm = "images/interface/increase_dialog/dialog_form";
    constexpr const char* kClose = "images/interface/increase_dialog/button";
    constexpr const char* kScale = "images/levels/level_4_letter_box/";
    const Placed form = PlaceAt(kForm, 0, 0);
    Placed close = PlaceAt(kClose, 0, 500);
    close.x = form.pixels.width / 2 - close.pixels.width / 2;
    for (const std::string& file : lint.FilesUnder("data/levels"))
    {
        const auto root = fs::path(file).extension() == ".xml" ? ParseXmlFile(file) : nullptr;
        if (!root || root->name != "closeup")
            continue;
        std::vector<Placed> item;
        if (const std::string found = root->AttributeValue("foundItem"); !found.empty())
        {
            std::istringstream in(root->AttributeValue("foundItemPos"));
            float x = 0, y = 0;
            in >> x >> y;
            item.push_back(PlaceAt(found, static_cast<int>(x), static_cast<int>(y)));
        }
        const std::vector<std::vector<Placed>> extras = CloseUpExtras(lint, file);
        const std::vector<Placed> under = CloseUpUnderForm(file);
        // The mower's parts in their places and its handle keep clear of each other.
        for (size_t i = 0; i < under.size(); ++i)
            for (size_t j = i + 1; j < under.size(); ++j)
                if (Meet(under[i], under[j]))
                    lint.Fail(file + ": " + under[i].picture + " and " + under[j].picture +
                              " overlap");
        // Each state: its picture under the form, then what lies over them.
        std::vector<std::pair<std::string, std::vector<Placed>>> states;
        if (root->FindAttribute("back1"))
        {
            std::vector<Placed> scale = {
                PlaceAt(std::string(kScale) + "horizontal_scale", 135, 445),
                PlaceAt(std::string(kScale) + "vertical_scale", 490, 90),
                PlaceAt(std::string(kScale) + "traveler", 475, 90)};
            const int points =
                static_cast<int>(std::atof(root->AttributeValue("need_points", "3").c_str()));
            for (int i = 0; i < points; ++i)
                scale.push_back(PlaceAt(std::string(kScale) + "empty_point", 155 + 50 * i, 450));
            states = {{"back1", {}}, {"back2", scale}, {"back3", item}};
        }
        else
            states = {{"back", item}};
        std::set<std::string> reported;
        for (const auto& [attribute, over] : states)
            for (const std::vector<Placed>& extra : extras)
            {
                std::vector<Placed> inside = under;
                inside.insert(inside.end(), over.begin(), over.end());
                inside.insert(inside.end(), extra.begin(), extra.end());
                for (const Placed& picture : inside)
                    if (CutByTheForm(form, picture) && reported.insert(picture.picture).second)
                        lint.Fail(file + ": the close-up's form hides part of " + picture.picture);
                std::vector<Placed> stack = {
                    PlaceAt(root->AttributeValue(attribute.c_str()), 33, 12)};
                stack.insert(stack.end(), under.begin(), under.end());
                stack.push_back(form);
                stack.insert(stack.end(), over.begin(), over.end());
                stack.insert(stack.end(), extra.begin(), extra.end());
                stack.push_back(close);
                for (const std::string& problem : LabelProblems(lint, stack))
                    if (reported.insert(attribute + problem).second)
                        lint.Fail(file + " (" + attribute + "): " + problem);
            }
    }
}

void LayoutLint::LabelsAreNotCutByACloseUp(DataLint& lint)
{
    Placed form = PlaceAt(CInGameDialog::kCloseUpForm, 0, 0);
    form.x = kLayoutScreenWidth / 2 - form.pixels.width / 2;
    form.y = kLayoutScreenHeight / 2 - form.pixels.height / 2;
    const Rect under = form.Bounds();
    const std::vector<std::string> dialogZones = CXoBoard::DialogZones();
    std::set<std::string> opening; // the levels with a zone that opens a dialog
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        for (const LintManifest::Zone& zone : level.zones)
            if (std::find(dialogZones.begin(), dialogZones.end(), zone.name) != dialogZones.end())
                opening.insert(FoldedPicture(level.path));
    std::set<std::string> reported;
    for (const LintManifest::State& state : lint.GetManifest().states)
        for (const LintManifest::Placement& added : state.added)
        {
            if (!opening.count(FoldedPicture(added.level)))
                continue;
            const Placed picture = PlaceAt(added.picture, added.x, added.y);
            for (const LintManifest::Label* label : lint.LabelsOf(picture.picture))
            {
                const Rect box(picture.x + label->x, picture.y + label->y, label->width,
                               label->height);
                const Rect cut = box.Intersection(under);
                const bool whole = cut.width == box.width && cut.height == box.height;
                if (cut.width > 0 && cut.height > 0 && !whole &&
                    reported.insert(added.level + label->text).second)
                    lint.Fail(added.level + ": the edge of a close-up's form cuts the label \"" +
                              label->text + "\" of " + picture.picture + ", which the story adds");
            }
        }
}

void LayoutLint::StartHelpKeepsClear(DataLint& lint)
{
    const std::string flat = CGameApp::kFlatLevel;
    const auto root = ParseXmlFile(flat);
    if (!root)
        return; // reported by the level rules
    // The backdrop, drawn first, carries the level's title.
    const std::vector<Placed> objects = ObjectsOf(root->AttributeValue("background"));
    std::vector<std::pair<std::string, Rect>> inView;
    for (const Placed& backdrop : objects.empty() ? objects : std::vector<Placed>{objects.front()})
        for (const LintManifest::Label* label : lint.LabelsOf(backdrop.picture))
            inView.emplace_back(
                "the label \"" + label->text + "\"",
                Rect(backdrop.x + label->x, backdrop.y + label->y, label->width, label->height));
    for (const char* detector :
         {"images/interface/hud/osnovanie", "images/interface/hud/hint_button_on"})
        for (const Fixed& fixed : BoardPictures().front().second)
            if (std::string(fixed.picture) == detector)
                inView.emplace_back(detector, PlaceAt(detector, fixed.x, fixed.y).Bounds());
    constexpr int kTop = StartHelpPanel::kTop;
    const Placed help[] = {
        PlaceAt(ComicsPhrase::kIconBackImage, ComicsPhrase::kIconX, ComicsPhrase::kIconY + kTop),
        PlaceAt(ComicsPhrase::kPanelImage, 0, kTop)};
    for (const Placed& part : help)
        for (const auto& [what, box] : inView)
            if (part.Covers(box))
                lint.Fail(flat + ": the start help's " + part.picture + " covers " + what);
}

void LayoutLint::ChargingTextIsClear(DataLint& lint)
{
    Fonts fonts(lint);
    ImageFont& font = fonts.Simple();
    const LintPicture button = LintPicture::Load("images/interface/hud/hint_button_on");
    const std::wstring text = lint.Texts().Lookup(223);
    const int width = font.MeasureText(text);
    const int baseline = (button.height - font.Ascent() / 6 - 1 + font.Ascent()) / 2;
    const Rect box(button.width / 2 - width / 2, baseline - font.Ascent(), width, font.Height());
    for (const char* picture :
         {"images/interface/hud/hint_button_on", "images/interface/hud/hint_button_off"})
        for (const LintManifest::Label* label : lint.LabelsOf(picture))
            if (Overlap(box, Rect(label->x, label->y, label->width, label->height)))
                lint.Fail(std::string(picture) + ": the charging text \"" +
                          Platform::WideToUtf8(text) + "\" is drawn over the label \"" +
                          label->text + "\"");
}

void LayoutLint::GreetingLiesInItsFrame(DataLint& lint)
{
    // The profiles button's top-left; the greeting is drawn through its frame.
    constexpr int kFrameX = 253, kFrameY = 430;
    Fonts fonts(lint);
    const LintPicture frame = LintPicture::Load("images/interface/main_menu/button_profiles");
    for (const CodeText& text : CodeTexts(lint, fonts, "main_menu"))
    {
        // A line reads as set in its frame with some room on each side.
        constexpr int kSideMargin = 6;
        const Rect& box = text.box;
        bool over = false;
        for (int y = box.y; y < box.y + box.height && !over; ++y)
            for (int x = box.x - kSideMargin; x < box.x + box.width + kSideMargin && !over; ++x)
                over = frame.Seen(x - kFrameX, y - kFrameY);
        if (over)
            lint.Fail("the main menu's greeting \"" + text.text +
                      "\" runs over the frame of the profiles button or touches it");
    }
}

void LayoutLint::MiniGameButtonsAreClear(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        const MiniGameButtons* game =
            root ? MiniGameOf(root->AttributeValue("level_type", "xo")) : nullptr;
        if (!game)
            continue;
        const Rect skip = PlaceAt(kSkipButton, game->skipX, game->skipY).Bounds();
        // The skip button's charge bar, below it while it is locked.
        const Rect charge(skip.x, skip.y + skip.height + MiniGameFrame::kChargeGap, skip.width,
                          MiniGameFrame::kChargeHeight);
        const std::pair<const char*, Rect> drawn[] = {
            {"skip button", skip},
            {"rules button", PlaceAt(kHintButton, game->hintX, game->hintY).Bounds()},
            {"skip button's charge bar", charge}};
        // The backdrop (queue 0) lies under everything.
        for (const Placed& object : ObjectsOf(root->AttributeValue("background")))
            for (const auto& [what, area] : drawn)
                if (object.queue > 0 && object.Covers(area))
                    lint.Fail(level.path + ": the " + what + " lies over " + object.picture);
    }
}

void LayoutLint::ProfileDialogsAreLaidOut(DataLint& lint)
{
    Fonts fonts(lint);
    CheckProfileList(lint);
    CheckNameDialogs(lint, fonts);
}

void LayoutLint::EffectsKeepClearOfLabels(DataLint& lint)
{
    const auto emitters = EmittersByName();
    for (const LintManifest::Level& level : lint.GetManifest().levels)
    {
        const auto root = ParseXmlFile(level.path);
        if (!root)
            continue; // reported by the level rules
        std::vector<std::pair<std::string, Rect>> labels;
        for (const Placed& picture : ObjectsOf(root->AttributeValue("background")))
            for (const LintManifest::Label* label : lint.LabelsOf(picture.picture))
                labels.emplace_back(label->text, Rect(picture.x + label->x, picture.y + label->y,
                                                      label->width, label->height));
        for (const char* part : {"transfert_zones", "on_terrain_items"})
        {
            const std::string file = root->AttributeValue(part);
            const auto elements = file.empty() ? nullptr : ParseXmlFile(file);
            for (const XmlNode* element : elements ? elements->children : std::vector<XmlNode*>{})
            {
                const std::string name =
                    LowerCaseCp1251(GetFileName(element->AttributeValue("emitter_name"), true));
                const auto emitter = emitters.find(name);
                if (emitter == emitters.end() || !emitter->second)
                    continue;
                const auto place = EffectPlace(level, *element);
                if (!place)
                    continue;
                for (const Rect& area : EffectAreas(*emitter->second, place->first, place->second))
                    for (const auto& [text, box] : labels)
                        if (Overlap(area, box))
                            lint.Fail(level.path + ": the effect " + name + " of " +
                                      element->AttributeValue("name") + " runs over the label \"" +
                                      text + "\"");
            }
        }
    }
}

void LayoutLint::PanelsLieOnTheScreen(DataLint& lint)
{
    for (const Fixed& panel : Panels())
    {
        const LintPicture pixels = LintPicture::Load(panel.picture);
        const int x = panel.x == kCentred ? (kLayoutScreenWidth - pixels.width) / 2 : panel.x;
        const int y = panel.y == kCentred ? (kLayoutScreenHeight - pixels.height) / 2 : panel.y;
        if (const char* edge = EdgeReached(pixels, x, y))
            lint.Fail(std::string(panel.picture) + ", drawn at " + std::to_string(x) + " " +
                      std::to_string(y) + ", runs to the " + edge +
                      " edge of the screen: its border is cut off");
    }
}

namespace
{

// The longest stretch of seen pixels along one row.
int LongestRun(const LintPicture& pixels)
{
    int longest = 0;
    for (int row = 0; row < pixels.height; ++row)
        for (int column = 0, run = 0; column < pixels.width; ++column)
        {
            run = pixels.Seen(column, row) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    return longest;
}

} // namespace

void LayoutLint::DriftingPicturesAreScenery(DataLint& lint)
{
    for (const LintManifest::Level& level : lint.GetManifest().levels)
        for (const LintBoardObject& object : LintBoardObject::OfLevel(level.path, false))
        {
            if (!object.scrolls)
                continue;
            if (!lint.LabelsOf(object.picture).empty())
                lint.Fail(level.path + ": " + object.picture +
                          " drifts across the screen with words on it");
            const LintPicture pixels = LintPicture::Load(object.picture);
            if (const int run = LongestRun(pixels); run * 2 > pixels.width)
                lint.Fail(level.path + ": " + object.picture +
                          " drifts across the screen as a band: " + std::to_string(run) +
                          " of its " + std::to_string(pixels.width) +
                          " columns are seen in one stretch");
        }
}

void LayoutLint::LockedTextsFitThePanel(DataLint& lint)
{
    Fonts fonts(lint);
    ImageFont& font = fonts.Simple();
    std::set<int> measured;
    LintParts::ForEachPartElement(
        lint, "transfert_zones",
        [&](const LintManifest::Level& level, const XmlNode& element)
        {
            const int id = std::atoi(element.AttributeValue("locked_text").c_str());
            if (LowerCaseCp1251(element.name) != "zone" || !id || !measured.insert(id).second)
                return;
            const std::wstring text = lint.Texts().Lookup(id);
            const int width = font.MeasureText(text);
            if (width > kLayoutScreenWidth)
                lint.Fail(level.path + ": the locked text " + std::to_string(id) + " \"" +
                          Platform::WideToUtf8(text) + "\" is " + std::to_string(width) +
                          " pixels wide on its one line, wider than the screen (" +
                          std::to_string(kLayoutScreenWidth) + ")");
        });
}

} // namespace Vorn
