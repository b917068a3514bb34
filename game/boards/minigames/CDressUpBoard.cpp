/*
 * Runs the two dress-up levels on top of the tray board. The constructor reads which outfit the
 * level uses, fills the tray with its icons, puts on the first piece and then restores the
 * outlines filled earlier; these steps depend on that order. Update waits for the tray or the skip
 * button to settle the board, shows the done text and finishes, and the Texan level also changes
 * the story on its way out.
 */
#include "game/boards/minigames/CDressUpBoard.h"

#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CDrawableObject.h"
#include "game/services/ParseXmlFile.h"
#include "game/services/SamePath.h"
#include "game/story/LevelNames.h"
#include "game/story/MiniGameWins.h"
#include "game/story/StoryServices.h"

namespace Vorn
{

namespace
{

// Ten icons, but PutOnFirstPiece removes the trousers, which leaves the nine of kOutlinesToFill.
// The Texan list has nine from the start, since the jeans have no icon.
constexpr const char* kMexicanIcons[] = {
    "bracelet", "cigar",  "eyebrow_mexican", "footwear",         "moustache_mexican",
    "pendant",  "poncho", "sombrero",        "trousers_mexican", "whiskers_mexican",
};
constexpr const char* kTexanIcons[] = {
    "belt", "boot", "chain", "eyebrow", "hat", "jacket", "moustache", "shirt", "whiskers",
};

// The outfit the Texan dress-up puts on leaves its hook.
constexpr const char* kBarToilet = LevelNames::kBarToilet;
constexpr const char* kOutfitOnHook = "images/levels/level_12_bar_toilet/cowboy_outfit";

constexpr MiniGameLayout kDressUpLayout{CDressUpBoard::kRulesText,
                                        CDressUpBoard::kSkipButton,
                                        917,
                                        25,
                                        CDressUpBoard::kHintButton,
                                        911,
                                        80};
constexpr ItemTrayStyle kTrayStyle{46, true};

// Where the tiles lie: shared by every dress-up board of the run.
FloatPoint gDressUpTileAnchor;

} // namespace

CDressUpBoard::CDressUpBoard(const std::string& levelPath,
                             const std::vector<std::string>& playingSounds)
    : CTrayBoard(levelPath, playingSounds, kTrayStyle, kDressUpLayout)
{
    ReadLevelFile();
    ApplyProfileState();
    BuildTray();
    // Outlines are marked as owner-drawn because DrawContours paints them itself, after the other
    // objects.
    for (CDrawableObject* object : Objects())
        if (ItemTray::IsContour(*object))
            object->SetOwnerDrawn(true);
    PutOnFirstPiece();
    // The count covers the nine outlines still open, so it is set after the first piece is on and
    // before remembered ones are filled.
    tray.SetEmptyCount(kOutlinesToFill);
    FillRememberedOutlines();
}

CDressUpBoard::~CDressUpBoard() = default;

void CDressUpBoard::ReadLevelFile()
{
    ReadBackgroundAndNextLevel();
    // If the file can't be parsed imagesPath stays empty, and BuildTray then takes the Texan
    // icons.
    if (const auto root = ParseXmlFile(GetLevelPath()))
        imagesPath = root->AttributeValue("images_path");
}

std::vector<std::string> CDressUpBoard::IconPaths(bool mexican)
{
    const std::string folder = std::string(mexican ? kMexicanFolder : kTexanFolder) + "/";
    std::vector<std::string> paths;
    // A generic lambda, because the two icon arrays differ in length and a reference keeps the
    // size for the loop.
    const auto add = [&](const auto& icons)
    {
        for (const char* icon : icons)
            paths.push_back(folder + icon + "_icon");
    };
    if (mexican)
        add(kMexicanIcons);
    else
        add(kTexanIcons);
    return paths;
}

// The icons are chosen by imagesPath but the first piece by the level path, so a level's
// "images_path" must agree with its file.
void CDressUpBoard::BuildTray()
{
    for (const std::string& icon : IconPaths(imagesPath == kMexicanFolder))
        tray.AddSlot(icon);
    tray.Layout();
}

void CDressUpBoard::PutOnFirstPiece()
{
    if (SamePath(GetLevelPath(), kMexicanLevel))
    {
        Host().Story().AddNote("", kMexicanNote);
        if (CDrawableObject* trousers = FindObject("trousers_mexican_contour"))
            tray.PlaceItem(*trousers);
        tray.RemoveSlotNamed("trousers_mexican_icon");
        // The slots were laid out with ten icons, so they are laid out again for the nine left.
        tray.Layout();
        return;
    }
    if (CDrawableObject* jeans = FindObject("jeans_contour"))
        tray.PlaceItem(*jeans);
    if (CDrawableObject* jeans = FindObject("jeans"))
        jeans->Show();
}

void CDressUpBoard::Update()
{
    if (!StepTrayAndFrame() || (!solved && !tray.IsSolved()))
        return;
    const bool mexican = GetLevelPath().find("mexican_dress_up") != std::string::npos;
    // The text is due at 3.5 and the finish at 5.0, on the same completion timer.
    frame.ShowDoneTextAfter(*this, kDoneTextTime, mexican ? kMexicanDoneText : kTexanDoneText);
    if (frame.Advance(kFinishTime))
        FinishOnce();
}

void CDressUpBoard::Draw(Graphics& graphics)
{
    CBaseBoard::Draw(graphics);
    DrawContours(graphics);
    tray.Draw(graphics, gDressUpTileAnchor, true);
    frame.DrawSkipPlate(graphics);
}

void CDressUpBoard::DrawContours(Graphics& graphics)
{
    // Going queue by queue keeps the outlines in layer order among themselves.
    for (int queue = kFirstQueue; queue <= kLastQueue; ++queue)
        for (CDrawableObject* object : Objects())
            if (object->GetRenderQueue() == queue && ItemTray::IsContour(*object))
                object->DrawNow(graphics);
}

void CDressUpBoard::Skip()
{
    solved = true;
    // The timer starts at the finish time, so a skipped board does not wait.
    frame.completionTimer = kFinishTime;
}

void CDressUpBoard::Finish()
{
    // The story changes come before the base Finish, which leaves the level. The Mexican level has
    // its note from the constructor and goes straight on.
    if (GetLevelPath() == kTexanLevel)
    {
        StoryServices& story = Host().Story();
        MiniGameWins::Apply(GetLevelPath(), story);
        story.DeleteLevelObject({kBarToilet, kOutfitOnHook});
        story.AddNote("", kTexanNote);
    }
    CBaseBoard::Finish();
}

} // namespace Vorn
