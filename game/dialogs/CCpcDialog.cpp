/*
 * Shows the active profile's notes one at a time, with a text that grows step by step and buttons
 * that turn the pages. The constructor starts on the last note, Update advances reveal and keeps
 * the buttons in step with the number of notes, and TurnPage changes the page and restarts the
 * text. The notes are looked up again at each use, so the list may grow while the dialog is open.
 * page is an index into that list and starts at -1 when it is empty.
 */
#include "game/dialogs/CCpcDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/DialogButton.h"
#include "game/boards/base/BoardHost.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/services/TypewriterText.h"
#include "game/story/UserProfile.h"

#include <algorithm>

namespace Vorn
{

namespace
{

constexpr int kButtonsX = 500;
constexpr int kButtonGap = 60;
constexpr int kTextX = 80;
constexpr int kTextY = 85;
constexpr int kLineStep = 20;
constexpr int kTextWidth = 380;

// Points into the profile's own list, so callers fetch it at each use instead of keeping it. Null
// when no profile is active.
const std::vector<CpcNoteRecord>* Notes()
{
    const UserProfile* profile = BoardHost::Current().ActiveProfile();
    return profile ? &profile->GetCpcNotes() : nullptr;
}

// The buttons, added to the manager in this order.
struct ButtonSpec
{
    int id;
    const char* name;
    bool turnsPages; // drawn disabled at the end it turns towards
};

constexpr ButtonSpec kButtons[] = {{CCpcDialog::kOkButtonId, "button_ok", false},
                                   {CCpcDialog::kPreviousButtonId, "button_prev", true},
                                   {CCpcDialog::kNextButtonId, "button_next", true}};
constexpr const char* kButtonStates[] = {"", "_over", "_clicked"};
constexpr const char* kDisabledState = "_disabled";

// The state is appended to the name: "button_ok" with "_over" ends in "button_ok_over", and the
// empty state gives the plain picture.
std::string ButtonPicture(const char* button, const char* state)
{
    return std::string("images/interface/cpc_dialog/") + button + state;
}

} // namespace

// Uses the same table and name helper as the constructor, so both agree on the pictures: the form,
// three states for three buttons and two disabled pictures make 12.
std::vector<std::string> CCpcDialog::PicturePaths()
{
    std::vector<std::string> paths{kForm};
    for (const ButtonSpec& button : kButtons)
    {
        for (const char* state : kButtonStates)
            paths.push_back(ButtonPicture(button.name, state));
        if (button.turnsPages)
            paths.push_back(ButtonPicture(button.name, kDisabledState));
    }
    return paths;
}

CCpcDialog::CCpcDialog() : CInGameDialog(kCpcDialog, kForm, false)
{
    for (const ButtonSpec& button : kButtons)
    {
        DialogButton& made = AddButton(button.id, ButtonPicture(button.name, "").c_str(),
                                       ButtonPicture(button.name, "_over").c_str(),
                                       ButtonPicture(button.name, "_clicked").c_str());
        if (button.turnsPages)
            made.disabledImage = Host().GetImage(ButtonPicture(button.name, kDisabledState), true);
    }
    TypewriterText::ResetTypewriterText();
    page = NoteCount() - 1;
    // Must follow the loop that adds the buttons, as it looks them up and uses them without a null
    // check.
    DisableTurnsPastTheEnds();
}

CCpcDialog::~CCpcDialog() = default;

int CCpcDialog::NoteCount() const
{
    const std::vector<CpcNoteRecord>* notes = Notes();
    return notes ? static_cast<int>(notes->size()) : 0;
}

void CCpcDialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    CDialog::Resize(newX, newY, newWidth, newHeight);
    // Uses the position and height after the base class has resized. With y 100 and height 400 the
    // middle is 300: the previous button ends at 240, OK is centred on 300 and the next button
    // starts at 360.
    const int middle = y + height / 2;
    GetButton(kOkButtonId)->Move(x + kButtonsX, middle - GetButton(kOkButtonId)->height / 2);
    GetButton(kPreviousButtonId)
        ->Move(x + kButtonsX, middle - GetButton(kPreviousButtonId)->height - kButtonGap);
    GetButton(kNextButtonId)->Move(x + kButtonsX, middle + kButtonGap);
    RenderImage();
}

void CCpcDialog::Compose(Graphics& graphics)
{
    if (form)
        graphics.DrawImageAt(form, 0, 0);
    const std::vector<CpcNoteRecord>* notes = Notes();
    ImageFont* font = Host().SimpleFont();
    // The range check covers the -1 of an empty list, so only the form is drawn then.
    if (!notes || !font || page < 0 || page >= static_cast<int>(notes->size()))
        return;
    graphics.SetDrawColor(Color(255, 255, 255));
    graphics.SetTextFont(font);
    TypewriterText::DrawTypewriterText(&graphics, Host().GetText((*notes)[page].noteId), kTextX,
                                       kTextY, kLineStep, kTextWidth, *font, reveal);
}

void CCpcDialog::Update()
{
    // A note that comes while the notes show (its flight lands) opens the way to it.
    DisableTurnsPastTheEnds();
    if (!StepWidget() || !StepOpenTimer())
        return;
    // From 0 the cap of 100 is reached after 40 steps of 2.5.
    reveal = std::min(reveal + kRevealStep, 100.0f);
}

void CCpcDialog::MouseDown(int32_t /*px*/, int32_t /*py*/, int /*clickCount*/)
{
    // Takes the same path as the OK button, so a click closes the dialog with the same sound and
    // steps.
    if (IsOpen())
        ButtonReleased(kOkButtonId);
}

void CCpcDialog::ButtonReleased(int id)
{
    PlayOnce(kButtonClickSound);
    switch (id)
    {
    case kOkButtonId:
        RebuildImage();
        StartClosing();
        break;
    case kNextButtonId:
        // Newer notes stand later in the list, so the next (older) button steps down and the
        // previous button steps up.
        TurnPage(-1);
        break;
    case kPreviousButtonId:
        TurnPage(1);
        break;
    default:
        break;
    }
}

// Towards older (-1) or newer (+1) notes; past either end the page stays and so does the
// text shown.
void CCpcDialog::TurnPage(int step)
{
    const int wanted = page + step;
    const int last = NoteCount() - 1;
    // With three notes, a step of +1 from page 2 asks for 3, which is past the last index 2: the
    // page stays 2 and reveal is not restarted.
    const bool beyond = step < 0 ? wanted < 0 : wanted > last;
    page = beyond ? (step < 0 ? 0 : last) : wanted;
    if (!beyond)
        reveal = 0;
    DisableTurnsPastTheEnds();
    RebuildImage();
}

void CCpcDialog::DisableTurnsPastTheEnds()
{
    // With one note (page 0) or none (page -1) both conditions hold, and both buttons are
    // disabled.
    GetButton(kPreviousButtonId)->SetDisabled(page >= NoteCount() - 1);
    GetButton(kNextButtonId)->SetDisabled(page <= 0);
}

void CCpcDialog::Open(CBaseBoard& board)
{
    // Each opening makes a new dialog, so it begins at the newest note with no text revealed.
    OpenOver(board, std::make_unique<CCpcDialog>(), true);
}

float CCpcDialog::DimBehind() const
{
    return CBaseBoard::CurrentDimmerAlpha();
}

} // namespace Vorn
