/*
 * Lays out, paints and runs a message box whose buttons are separate widgets beside it in the
 * manager. The constructor makes the buttons from the mode, and the add, remove, resize and
 * z-order methods then carry them along with the dialog. A button reports to ButtonReleased, which
 * stores the result and tells the dialog listener; WaitForResult steps the host's loop until that
 * result appears. Draw and GetPreferredHeight go through the same stack of header, lines and
 * footer, so a spacing changed in one must be changed in the other.
 */
#include "framework/widgets/Dialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/SystemFontMaker.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn
{

namespace
{

const std::wstring kYes = L"YES";
const std::wstring kNo = L"NO";
const std::wstring kOk = L"OK";
const std::wstring kCancel = L"CANCEL";

constexpr int kColorCount = 7;

// Shared by every dialog: header, lines, footer, button label, hovered button label,
// default box fill and outline.
int gDefaultColors[kColorCount][3] = {
    {255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255}, {80, 80, 80},  {255, 255, 255},
};

// At most `high`, then at least `low`.
int32_t ClampLowWins(int32_t value, int32_t low, int32_t high)
{
    // The order of the two calls matters when the range is inverted. A dialog 400 wide in a
    // manager 300 wide gets a low of -8 and a high of -92, and -8 is returned; std::clamp has no
    // defined result for such a range.
    return std::max(std::min(value, high), low);
}

} // namespace

Color Dialog::DefaultColor(int index)
{
    // An index outside the table gives opaque black instead of reading past its rows.
    if (index < 0 || index >= kColorCount)
        return Color(0, 0, 0, 255);
    const int* row = gDefaultColors[index];
    return Color(row[0], row[1], row[2]);
}

Dialog::Dialog(Image* componentImage, Image* buttonImage, int dialogId, bool isModal,
               const std::wstring& header, const std::wstring& lines, const std::wstring& footer,
               int buttonMode)
    : componentImage(componentImage), header(header), footer(footer), lines(lines),
      buttonMode(buttonMode), dialogId(dialogId), isModal(isModal)
{
    dialogListener = WidgetHost::Current();
    hasTransparencies = true;
    hasAlpha = true;
    priority = 1;
    // This must come before SetColors reads the table below, so that this dialog's own labels turn
    // black as well.
    if (buttonImage == nullptr)
    {
        for (int row : {3, 4})
            std::fill(gDefaultColors[row], gDefaultColors[row] + 3, 0);
    }
    buttonHeight = buttonImage != nullptr ? buttonImage->Height() : 24;

    const std::wstring* labels[2] = {nullptr, nullptr};
    if (buttonMode == kButtonsYesNo)
    {
        labels[0] = &kYes;
        labels[1] = &kNo;
    }
    else if (buttonMode == kButtonsOkCancel)
    {
        labels[0] = &kOk;
        labels[1] = &kCancel;
    }
    else if (buttonMode == kButtonFooter)
        labels[0] = &this->footer;
    // A mode other than the three known ones leaves both labels null and the dialog without
    // buttons. In footer mode the footer text becomes the button's label, which is why Draw and
    // GetPreferredHeight leave it out as a line of its own.
    if (labels[0] != nullptr)
    {
        firstButton = std::make_unique<DialogButton>(buttonImage, kFirstButtonId, this);
        firstButton->label = *labels[0];
    }
    if (labels[1] != nullptr)
    {
        secondButton = std::make_unique<DialogButton>(buttonImage, kSecondButtonId, this);
        secondButton->label = *labels[1];
    }
    SetColors(gDefaultColors, kColorCount);
    // DialogButton's constructor has already set its own label colours, so colours 3 and 4 of the
    // dialog are copied over them here. SetColor keeps the two in step afterwards.
    ForEachButton(
        [&](DialogButton& button)
        {
            button.SetColor(0, GetColor(3));
            button.SetColor(1, GetColor(4));
        });
}

Dialog::~Dialog()
{
    // The buttons leave the tree with their own destruction.
    firstButton.reset();
    secondButton.reset();
}

template <typename Visit> void Dialog::ForEachButton(Visit visit)
{
    if (firstButton != nullptr)
        visit(*firstButton);
    if (secondButton != nullptr)
        visit(*secondButton);
}

void Dialog::AddedToManager(WidgetManager* newManager)
{
    Widget::AddedToManager(newManager);
    ForEachButton([&](DialogButton& button) { newManager->AddWidget(&button); });
}

void Dialog::RemovedFromManager(WidgetManager* oldManager)
{
    Widget::RemovedFromManager(oldManager);
    ForEachButton([&](DialogButton& button) { oldManager->RemoveWidget(&button); });
}

void Dialog::Update()
{
    Widget::Update();
}

// The buttons are not children of the dialog, so a dialog raised alone would cover them; each is
// put back directly in front of it.
void Dialog::OnZOrderChanged()
{
    if (manager == nullptr)
        return;
    ForEachButton([&](DialogButton& button) { manager->PutInFront(&button, this); });
}

void Dialog::SetColor(int index, const Color& color)
{
    Widget::SetColor(index, color);
    if (index == 3)
        ForEachButton([&](DialogButton& button) { button.SetColor(0, color); });
    else if (index == 4)
        ForEachButton([&](DialogButton& button) { button.SetColor(1, color); });
}

void Dialog::Resize(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    Widget::Resize(newX, newY, newWidth, newHeight);
    const int32_t left = backgroundInsets.left + contentInsets.left;
    const int32_t right = backgroundInsets.right + contentInsets.right;
    const int32_t bottom = backgroundInsets.bottom + contentInsets.bottom;
    // Button positions start from the dialog's own x and y because the buttons are placed in the
    // manager, not inside the dialog.
    const int32_t buttonY = y + height - bottom - buttonHeight;
    if (firstButton != nullptr && secondButton != nullptr)
    {
        // With width 300, side insets of 24, a gap of 8 and no buttonSideInset, each button is
        // (300 - 48 - 8) / 2 = 122 wide. The second then starts at x + 154 and ends at x + 276,
        // flush with the right inset. An odd remainder leaves one spare pixel on the right.
        const int32_t buttonWidth = (width - 2 * buttonSideInset - right - left - buttonGap) / 2;
        firstButton->Resize(x + left + buttonSideInset, buttonY, buttonWidth, buttonHeight);
        secondButton->Resize(firstButton->x + buttonWidth + buttonGap, buttonY, buttonWidth,
                             buttonHeight);
    }
    else if (firstButton != nullptr)
        firstButton->Resize(x + left, buttonY, width - right - left, buttonHeight);
}

// Fonts are made on first use, so one given earlier through SetHeaderFont or SetLinesFont is kept,
// and one set to null is replaced by the default at the next draw or measurement.
void Dialog::EnsureFonts()
{
    if (headerFont == nullptr)
        headerFont = SystemFontMaker::Make(SystemFontMaker::kFace, 14);
    if (linesFont == nullptr)
        linesFont = SystemFontMaker::Make(SystemFontMaker::kFace, 12);
}

void Dialog::Draw(Graphics& graphics)
{
    EnsureFonts();
    const Rect background(backgroundInsets.left, backgroundInsets.top,
                          width - backgroundInsets.right - backgroundInsets.left,
                          height - backgroundInsets.bottom - backgroundInsets.top);
    if (componentImage != nullptr)
        graphics.DrawNinePatch(componentImage, background);
    else
    {
        graphics.SetDrawColor(GetColor(6, DefaultColor(6)));
        graphics.OutlineRectangle(12, 12, width - 25, height - 25);
        graphics.SetDrawColor(GetColor(5));
        graphics.FillRectangle(13, 13, width - 26, height - 26);
        graphics.SetDrawColor(Color(0, 0, 0, 128));
        // The two shadow bands meet without overlapping: this one ends at height - 12, where the
        // bottom one begins. An overlap would show as a darker corner, since the colour is half
        // transparent.
        graphics.FillRectangle(width - 12, 24, 12, height - 36);
        graphics.FillRectangle(24, height - 12, width - 24, 12);
    }

    const int32_t left = backgroundInsets.left + contentInsets.left;
    const int32_t right = backgroundInsets.right + contentInsets.right;
    int32_t lineY = contentInsets.top + backgroundInsets.top;
    if (!header.empty() && headerFont != nullptr)
    {
        // Taking off the padding above the letters puts their visible top at the content inset.
        // GetPreferredHeight subtracts the same amount.
        lineY -= headerFont->AscentPadding();
        graphics.SetTextFont(headerFont.get());
        graphics.SetDrawColor(GetColor(0));
        DrawCenteredLine(graphics, lineY + headerFont->Ascent(), header);
        lineY += headerFont->Height() + headerSpacing;
    }
    int32_t used = 0;
    if (linesFont != nullptr)
    {
        graphics.SetTextFont(linesFont.get());
        graphics.SetDrawColor(GetColor(1));
        // The text is inset by 2 pixels on each side. GetPreferredHeight wraps at the same width
        // less 4, so both break the lines at the same places.
        used = DrawWrappedText(graphics, Rect(left + 2, lineY, width - right - left - 4, 0), lines,
                               linesFont->LineAdvance() + lineSpacingOffset, linesJustify);
    }
    if (!footer.empty() && buttonMode != kButtonFooter && headerFont != nullptr)
    {
        graphics.SetTextFont(headerFont.get());
        graphics.SetDrawColor(GetColor(2));
        DrawCenteredLine(graphics, lineY + used + headerFont->LineAdvance() + 8, footer);
    }
}

int32_t Dialog::GetPreferredHeight(int32_t forWidth)
{
    EnsureFonts();
    const int32_t left = backgroundInsets.left + contentInsets.left;
    const int32_t right = backgroundInsets.right + contentInsets.right;
    int32_t total =
        contentInsets.top + contentInsets.bottom + backgroundInsets.top + backgroundInsets.bottom;
    bool something = false;
    if (!header.empty())
    {
        if (headerFont != nullptr)
            total += headerFont->Height() - headerFont->AscentPadding();
        something = true;
    }
    if (!lines.empty())
    {
        if (something)
            total += headerSpacing;
        if (linesFont != nullptr)
        {
            Graphics measure;
            measure.SetTextFont(linesFont.get());
            total += WrappedTextHeight(measure, forWidth - left - right - 4, lines,
                                       linesFont->LineAdvance() + lineSpacingOffset);
        }
        something = true;
    }
    if (!footer.empty() && buttonMode != kButtonFooter)
    {
        if (something)
            total += 8;
        if (headerFont != nullptr)
            total += headerFont->LineAdvance();
        something = true;
    }
    if (firstButton != nullptr)
    {
        if (something)
            total += 8;
        total += buttonHeight + 8;
    }
    return total;
}

void Dialog::SetButtonFont(Font* newFont)
{
    ForEachButton([&](DialogButton& button) { button.SetFont(newFont); });
}

void Dialog::SetHeaderFont(Font* newFont)
{
    headerFont = newFont != nullptr ? newFont->Clone() : nullptr;
}

void Dialog::SetLinesFont(Font* newFont)
{
    linesFont = newFont != nullptr ? newFont->Clone() : nullptr;
}

void Dialog::SetCursor(int number)
{
    if (WidgetHost* host = WidgetHost::Current())
        host->SetCursor(number);
}

void Dialog::MouseDown(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    if (clickCount != 1)
        return;
    SetCursor(2);
    dragging = true;
    dragX = px;
    dragY = py;
}

void Dialog::MouseDrag(int32_t px, int32_t py)
{
    if (!dragging || manager == nullptr)
        return;
    // The dialog may hang over the manager's edges by up to 8 pixels on each side.
    const int32_t newX = ClampLowWins(x + px - dragX, -8, manager->width + 8 - width);
    const int32_t newY = ClampLowWins(y + py - dragY, -8, manager->height + 8 - height);
    // Until an edge stops the dialog this leaves the grab point as it was. At x 0 with dragX 50, a
    // pointer at 30 asks for -20 but gets -8, and dragX becomes 38, so the dialog follows at once
    // when the pointer turns back. It must be worked out before Move changes x and y.
    dragX = ClampLowWins(px + x - newX, 8, width - 9);
    dragY = ClampLowWins(py + y - newY, 8, height - 9);
    Move(newX, newY);
}

void Dialog::MouseUp(int32_t px, int32_t py, int buttonNum, int clickCount)
{
    if (!dragging)
        return;
    SetCursor(0);
    dragging = false;
}

// Returns kNoResult if the host goes away, the loop stops or the dialog leaves its manager before
// a button is released, so callers must allow for it. The result is not reset, so a second wait
// returns the earlier answer at once.
int Dialog::WaitForResult(bool removeAfter)
{
    while (WidgetHost::Current() != nullptr && manager != nullptr && result == kNoResult)
    {
        if (!WidgetHost::Current()->StepLoop(nullptr))
            break;
    }
    // Removal defers the deletion to the end of the current loop level, so this dialog
    // outlives the call; the result is taken first all the same.
    const int answer = result;
    if (removeAfter && WidgetHost::Current() != nullptr)
        WidgetHost::Current()->RemoveDialogById(dialogId);
    return answer;
}

void Dialog::ButtonPressed(int buttonId)
{
    if ((buttonId == kFirstButtonId || buttonId == kSecondButtonId) && dialogListener != nullptr)
        dialogListener->DialogButtonPressed(dialogId, buttonId);
}

void Dialog::ButtonReleased(int buttonId)
{
    if (buttonId != kFirstButtonId && buttonId != kSecondButtonId)
        return;
    // Stored before the listener is told, so the answer is already in place if the listener looks
    // at it.
    result = buttonId;
    if (dialogListener != nullptr)
        dialogListener->DialogButtonReleased(dialogId, buttonId);
}

} // namespace Vorn
