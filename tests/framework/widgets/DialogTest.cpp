/*
 * Exercises dialogs and checkboxes inside a 640 by 480 widget manager backed by a test host.
 * Dialogs are built without pictures, added to the manager and resized, and then checked for
 * button layout, preferred height, drawing, dragging, stacking order and the blocking wait for a
 * result. The fixture's font maker hands out FixedFont objects and records the requested sizes,
 * which makes text positions predictable and shows when fonts are created. The host records button
 * events and cursor changes and supplies the loop step that the wait runs on.
 */
#include "TestWidgetHost.h"
#include "WidgetTestKit.h"

#include "framework/widgets/Checkbox.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/SystemFontMaker.h"

#include <gtest/gtest.h>

using namespace Vorn;
using namespace VornTest;

namespace
{

class DialogTest : public ::testing::Test
{
protected:
    DialogTest()
    {
        manager.SetMouseRemap(Rect(0, 0, 640, 480), Rect(0, 0, 640, 480));
        SystemFontMaker::SetMaker(
            [this](const std::string& face, int32_t points)
            {
                made.push_back(points);
                return std::make_unique<FixedFont>();
            });
    }
    // The maker captures this fixture, so leaving it installed would give later tests a dangling
    // pointer.
    ~DialogTest() override
    {
        manager.RemoveAllWidgets();
        SystemFontMaker::SetMaker(nullptr);
    }

    std::unique_ptr<Dialog> Make(int mode, const std::wstring& footer = L"Go on")
    {
        return std::make_unique<Dialog>(nullptr, nullptr, 42, true, L"Head", L"Some lines", footer,
                                        mode);
    }

    // Declared before the manager, which keeps its address, so the host is destroyed after it.
    TestWidgetHost host;
    WidgetManager manager{&host};
    std::vector<int32_t> made;
};

TEST_F(DialogTest, ButtonModesLayOutTheirButtonsBesideTheDialog)
{
    struct Case
    {
        // Modes 1 and 2 give two buttons with fixed labels, 3 gives one button labelled with the
        // footer text, and 0 gives none. A null label in a row means that the button must not
        // exist.
        int mode;
        const wchar_t* first;
        const wchar_t* second;
        Rect firstRect;
        Rect secondRect;
    } cases[] = {
        // Two buttons: width (300 - 48 - 8) / 2 = 122 at y 100 + 200 - 24 - 24.
        {1, L"YES", L"NO", Rect(124, 252, 122, 24), Rect(254, 252, 122, 24)},
        {2, L"OK", L"CANCEL", Rect(124, 252, 122, 24), Rect(254, 252, 122, 24)},
        {3, L"Go on", nullptr, Rect(124, 252, 252, 24), Rect()},
        {0, nullptr, nullptr, Rect(), Rect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        auto dialog = Make(c.mode);
        manager.AddWidget(dialog.get());
        dialog->Resize(100, 100, 300, 200);
        ASSERT_EQ(dialog->firstButton != nullptr, c.first != nullptr);
        ASSERT_EQ(dialog->secondButton != nullptr, c.second != nullptr);
        if (c.first != nullptr)
        {
            EXPECT_EQ(dialog->firstButton->label, c.first);
            EXPECT_EQ(dialog->firstButton->GetRect(), c.firstRect);
            EXPECT_EQ(dialog->firstButton->parent, &manager);
            EXPECT_EQ(dialog->firstButton->id, Dialog::kFirstButtonId);
        }
        if (c.second != nullptr)
        {
            EXPECT_EQ(dialog->secondButton->label, c.second);
            EXPECT_EQ(dialog->secondButton->GetRect(), c.secondRect);
        }
        manager.RemoveWidget(dialog.get());
        // Removing the dialog must take its buttons out too, although they are direct children of
        // the manager and not of the dialog.
        EXPECT_TRUE(manager.children.empty());
    }
}

TEST_F(DialogTest, PreferredHeightAddsTheTermsThatArePresent)
{
    // FixedFont: height 10, no ascent padding, line advance 10; lines fit one row.
    auto full = Make(2);
    // 48 + 10 (header) + 10 + 10 (lines) + 8 + 10 (footer) + 8 + 24 + 8
    EXPECT_EQ(full->GetPreferredHeight(300), 136);
    auto footerButton = Make(3);
    // In mode 3 the footer text is the button label, so its line of 10 and one gap of 8 drop out,
    // giving 118 instead of 136.
    EXPECT_EQ(footerButton->GetPreferredHeight(300), 48 + 10 + 10 + 10 + 8 + 24 + 8);
    auto bare = std::make_unique<Dialog>(nullptr, nullptr, 1, false, L"", L"", L"", 0);
    // With no texts and no buttons, the base of 48 is all that remains.
    EXPECT_EQ(bare->GetPreferredHeight(300), 48);
}

TEST_F(DialogTest, FontsAreMadeAtTheFirstNeedAndTheFooterButtonHidesTheFooterText)
{
    auto dialog = Make(3);
    EXPECT_TRUE(made.empty());
    dialog->Resize(0, 0, 200, 150);
    auto canvas = MakeCanvas(200, 150);
    Graphics graphics(canvas.get());
    dialog->Draw(graphics);
    // The header asks for 14 points and the lines for 12. No button font is requested, because
    // drawing the dialog alone does not draw its buttons.
    EXPECT_EQ(made, (std::vector<int32_t>{14, 12}));
    // The cast is valid because the fixture's maker returns a FixedFont for every request.
    auto* header = static_cast<FixedFont*>(dialog->headerFont.get());
    // Header centred at baseline 24 + 8 in white; no footer line.
    EXPECT_EQ(*header->log, (Log{"Head@88,32 FFFFFF"}));

    auto withFooter = Make(0);
    withFooter->Resize(0, 0, 200, 150);
    withFooter->Draw(graphics);
    auto* footerFont = static_cast<FixedFont*>(withFooter->headerFont.get());
    // The footer is drawn with the header font, so it is the last entry in that log. Its 5
    // characters are 30 wide, which centres them at (200 - 30) / 2 = 85.
    EXPECT_EQ(footerFont->log->back(), "Go on@85,72 FFFFFF");
}

TEST_F(DialogTest, DefaultBoxHasOutlineFillAndShadow)
{
    auto dialog = Make(0);
    dialog->Resize(0, 0, 100, 80);
    auto canvas = MakeCanvas(100, 80);
    Graphics graphics(canvas.get());
    dialog->Draw(graphics);
    EXPECT_EQ(PixelAt(*canvas, 12, 12), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*canvas, 50, 40), 0xFF505050u);
    // The box is inset from the dialog's bounds, so this corner stays untouched. The last two
    // checks look at the half-transparent shadow to the right of the box and below it, comparing
    // alpha alone.
    EXPECT_EQ(PixelAt(*canvas, 5, 5), 0u);
    EXPECT_EQ(PixelAt(*canvas, 95, 40) >> 24, 0x80u);
    EXPECT_EQ(PixelAt(*canvas, 50, 75) >> 24, 0x80u);
}

TEST_F(DialogTest, DraggingClampsToEightPixelsOutsideTheManager)
{
    auto dialog = Make(0);
    manager.AddWidget(dialog.get());
    dialog->Resize(100, 100, 200, 100);
    // Grabs the dialog 50 pixels in from its left and top edges, so a mouse y of 160 later puts
    // its top at 110.
    manager.MouseDown(150, 150, 1);
    EXPECT_EQ(host.cursor, 2);
    manager.MouseMove(-500, 160);
    EXPECT_EQ(dialog->x, -8);
    EXPECT_EQ(dialog->y, 110);
    // The grab offset is pulled back too: with the dialog stopped at -8, the mouse at -500 would
    // be 492 pixels to its left, and the offset is held at 8 instead.
    EXPECT_EQ(dialog->dragX, 8);
    manager.MouseMove(2000, 2000);
    // The far limits are 448 and 388, which let the dialog stick out by 8 pixels on the right and
    // at the bottom.
    EXPECT_EQ(dialog->x, 640 + 8 - 200);
    EXPECT_EQ(dialog->y, 480 + 8 - 100);
    manager.MouseUp(2000, 2000, 1);
    EXPECT_EQ(host.cursor, 0);
    EXPECT_FALSE(dialog->dragging);
}

TEST_F(DialogTest, WaitForResultStepsTheLoopUntilAButtonIsReleased)
{
    auto dialog = Make(1);
    manager.AddWidget(dialog.get());
    dialog->Resize(100, 100, 300, 200);
    int step = 0;
    host.onStep = [&]
    {
        ++step;
        // The click waits for the second step to prove that the loop keeps running without a
        // result. The point (300,260) lies in the second button, which covers x from 254 and y
        // from 252.
        if (step == 2)
        {
            manager.MouseDown(300, 260, 1);
            manager.MouseUp(300, 260, 1);
        }
        return true;
    };
    EXPECT_EQ(dialog->WaitForResult(false), Dialog::kSecondButtonId);
    // The wait ends with the step in which the release happened; no further step is run.
    EXPECT_EQ(step, 2);
    // The host hears the dialog's id 42 followed by the button's id.
    EXPECT_EQ(host.heard, (std::vector<std::string>{"pressed 42 1001", "released 42 1001"}));
    manager.RemoveWidget(dialog.get());

    // A loop that ends first gives no result.
    auto other = Make(1);
    manager.AddWidget(other.get());
    host.onStep = [] { return false; };
    EXPECT_EQ(other->WaitForResult(false), Dialog::kNoResult);
    // Ending without a result leaves the dialog in its manager.
    EXPECT_EQ(other->manager, &manager);
}

TEST_F(DialogTest, DialogWithoutButtonPictureTurnsTheSharedButtonLabelsBlack)
{
    Dialog::DefaultColor(3);
    auto dialog = Make(1);
    EXPECT_EQ(dialog->GetColor(3), Color(0, 0, 0));
    // The black label colour lands in the defaults shared by the class, not just in this dialog.
    EXPECT_EQ(Dialog::DefaultColor(3), Color(0, 0, 0));
    EXPECT_EQ(Dialog::DefaultColor(4), Color(0, 0, 0));
    EXPECT_EQ(dialog->firstButton->GetColor(0), Color(0, 0, 0));
    dialog->SetColor(4, Color(1, 2, 3));
    // Dialog colours 3 and 4 reach the buttons as their colours 0 and 1, and setting one later
    // updates the existing buttons.
    EXPECT_EQ(dialog->secondButton->GetColor(1), Color(1, 2, 3));
    EXPECT_EQ(dialog->priority, 1);
    EXPECT_TRUE(dialog->hasAlpha);
}

TEST_F(DialogTest, ZOrderChangesKeepTheButtonsInFrontOfTheDialog)
{
    auto dialog = Make(2);
    Log log;
    LogWidget other(log, "other", 0, 0, 10, 10);
    manager.AddWidget(dialog.get());
    manager.AddWidget(&other);
    manager.BringToFront(dialog.get());
    std::vector<Widget*> order(manager.children.begin(), manager.children.end());
    // Children run from back to front. Raising the dialog alone would cover its buttons, so they
    // have to be raised after it.
    EXPECT_EQ(order, (std::vector<Widget*>{&other, dialog.get(), dialog->secondButton.get(),
                                           dialog->firstButton.get()}));
    // This widget is a local that dies before the manager, so it must be detached first.
    manager.RemoveWidget(&other);
}

class RecordingCheckboxListener : public CheckboxListener
{
public:
    void CheckboxToggled(int id, bool checked) override
    {
        heard.push_back(std::to_string(id) + (checked ? " on" : " off"));
    }
    std::vector<std::string> heard;
};

TEST_F(DialogTest, CheckboxTogglesOnEveryPressAndDrawsACross)
{
    RecordingCheckboxListener listener;
    Checkbox box(nullptr, nullptr, 5, &listener);
    box.Resize(10, 10, 9, 9);
    manager.AddWidget(&box);
    manager.MouseDown(12, 12, 1);
    manager.MouseUp(12, 12, 1);
    // A right press toggles like a left one, and the release before it added no entry. The second
    // argument of SetChecked decides whether the listener is told, so the silent call to true is
    // missing from the log.
    manager.MouseDown(12, 12, -1);
    box.SetChecked(true, false);
    box.SetChecked(false, true);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"5 on", "5 off", "5 off"}));

    auto canvas = MakeCanvas(9, 9);
    box.SetChecked(true, false);
    Graphics graphics(canvas.get());
    box.Draw(graphics);
    EXPECT_EQ(PixelAt(*canvas, 0, 0), 0xFFFFFFFFu);
    // The cross runs along both diagonals of the 9 by 9 box, so (4,4) and (2,2) lie on it, while
    // (2,5) is on neither and shows the fill. The line pixels are compared with a tolerance.
    EXPECT_PRED2(PixelNear, PixelAt(*canvas, 4, 4), 0xFFFFFF00u);
    EXPECT_PRED2(PixelNear, PixelAt(*canvas, 2, 2), 0xFFFFFF00u);
    EXPECT_EQ(PixelAt(*canvas, 2, 5), 0xFF505050u);
    EXPECT_TRUE(box.doFinger);
    manager.RemoveWidget(&box);
}

TEST_F(DialogTest, CheckboxCellsComeFromTheUncheckedPicture)
{
    auto picture = MakeCanvas(2, 1);
    const uint32_t cells[2] = {0xFF000040, 0xFF0000C0};
    picture->ReplacePixels(cells, 2, 1, true);
    // The checked picture is null, so both states must be cut from the first picture by their
    // rectangles.
    Checkbox box(picture.get(), nullptr, 1, nullptr);
    box.uncheckedRect = Rect(0, 0, 1, 1);
    box.checkedRect = Rect(1, 0, 1, 1);
    for (bool checked : {false, true})
    {
        box.checked = checked;
        auto canvas = MakeCanvas(1, 1);
        Graphics graphics(canvas.get());
        box.Draw(graphics);
        // The cells' blue values 0x40 and 0xC0 lie well to either side of 0x80, so small drawing
        // differences cannot confuse them.
        EXPECT_EQ((PixelAt(*canvas, 0, 0) & 0xFF) > 0x80, checked);
    }
}

} // namespace
