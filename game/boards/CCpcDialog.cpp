/*
 * Shows the active profile's notes one page at a time, with the text revealed gradually. The page
 * index starts at the newest note, the buttons move it through TurnPage, and Compose draws the
 * note it points to. Update raises reveal, which Compose passes to the typewriter drawing, and
 * turning to another page sets it back to 0.
 */
#include "game/boards/CCpcDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/DialogButton.h"
#include "game/app/TypewriterText.h"
#include "game/app/UserProfile.h"
#include "game/boards/BoardHost.h"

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

// Null when no profile is active, so callers must test it. It is asked for at each use, which
// picks up a change of profile.
const std::vector<CpcNoteRecord>* Notes()
{
    const UserProfile* profile = BoardHost::Current().ActiveProfile();
    return profile ? &profile->GetCpcNotes() : nullptr;
}

} // namespace

CCpcDialog::CCpcDialog() : CInGameDialog(kCpcDialog, kForm, false)
{
    // Added to the manager in this order: OK, previous, next.
    AddButton(kOkButtonId, "images/interface/cpc_dialog/button_ok",
              "images/interface/cpc_dialog/button_ok_over",
              "images/interface/cpc_dialog/button_ok_clicked");
    AddButton(kPreviousButtonId, "images/interface/cpc_dialog/button_prev",
              "images/interface/cpc_dialog/button_prev_over",
              "images/interface/cpc_dialog/button_prev_clicked");
    AddButton(kNextButtonId, "images/interface/cpc_dialog/button_next",
              "images/interface/cpc_dialog/button_next_over",
              "images/interface/cpc_dialog/button_next_clicked");
    TypewriterText::ResetTypewriterText();
    // Notes are appended, so the last index is the newest one. Without notes this is -1, which
    // Compose's range check catches.
    page = NoteCount() - 1;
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
    // The base call must come first, as the buttons are placed from the new x, y and height. With
    // middle 300 and buttons 40 high, previous starts at 200, OK at 280 and next at 360, leaving
    // 60 free on either side of the middle.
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
    if (!notes || !font || page < 0 || page >= static_cast<int>(notes->size()))
        return;
    graphics.SetDrawColor(Color(255, 255, 255));
    graphics.SetTextFont(font);
    TypewriterText::DrawTypewriterText(&graphics, Host().GetText((*notes)[page].noteId), kTextX,
                                       kTextY, kLineStep, kTextWidth, *font, reveal);
}

void CCpcDialog::Update()
{
    // The open timer is not stepped when StepWidget returns false, and the text waits for both.
    if (!StepWidget() || !StepOpenTimer())
        return;
    reveal = std::min(reveal + kRevealStep, 100.0f);
}

void CCpcDialog::MouseDown(int32_t /*px*/, int32_t /*py*/, int /*clickCount*/)
{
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
        // The dialog opens on the newest note, so "next" leads to older ones.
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
    // With three notes and page 2, step +1 wants 3, which is past last (2): the page stays 2 and
    // reveal is kept. Step -1 gives page 1 and starts its text afresh.
    const int wanted = page + step;
    const int last = NoteCount() - 1;
    const bool beyond = step < 0 ? wanted < 0 : wanted > last;
    page = beyond ? (step < 0 ? 0 : last) : wanted;
    if (!beyond)
        reveal = 0;
    RebuildImage();
}

} // namespace Vorn
