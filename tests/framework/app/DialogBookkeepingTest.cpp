/*
 * Tests how an application keeps its records of dialogs in step: lookup by id, the display order,
 * the widget tree, the modal layers and the deletions still waiting. The tests add dialogs through
 * the application, replace or remove them, and compare these records after the steps. LoggedDialog
 * writes its header to a shared log as it is destroyed, so the log shows when a deletion really
 * happened and not just when it was asked for. DialogApp supplies those dialogs and notes the
 * hooks and button events it receives. The log has to outlive the application, whose destruction
 * deletes the dialogs it still holds.
 */
#include "FakeWindowSystem.h"

#include "tests/framework/widgets/WidgetTestKit.h"

#include "framework/app/VornAppBase.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/SystemFontMaker.h"
#include "platform/system/Clock.h"
#include "platform/system/FakeClock.h"
#include "platform/system/MemoryRegistryStore.h"
#include "platform/window/WindowMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vorn;
using namespace VornTest;
namespace Msg = Vorn::Platform::Msg;

namespace
{

// A dialog that writes its header into the log when it is deleted.
class LoggedDialog : public Dialog
{
public:
    LoggedDialog(Log& deleted, int id, bool modal, const std::wstring& header, int buttonMode = 0)
        : Dialog(nullptr, nullptr, id, modal, header, L"Some lines", L"", buttonMode),
          deleted(deleted)
    {
    }
    ~LoggedDialog() override { deleted.push_back(Narrow(header)); }

    // Held by reference, so the log must still exist when the dialog is destroyed.
    Log& deleted;
};

// An application that makes logged dialogs (or the framework's own) and logs the button
// events and modal hooks it hears; the hooks log the modal layers present at the call.
class DialogApp : public VornAppBase
{
public:
    DialogApp(FakeWindowSystem& windows, Log& deleted) : VornAppBase(&windows), deleted(deleted)
    {
        SetRegistryStore(std::make_unique<Platform::MemoryRegistryStore>());
        auto owned = std::make_unique<WidgetManager>(this);
        // The plain pointer is taken before the move, because owned is empty afterwards. It is
        // valid only while the application keeps this manager.
        manager = owned.get();
        SetWidgetManager(std::move(owned));
    }

    // ShowDialog gets its dialog from here, which is how dialogs made by Show end up in the
    // deletion log. The flag switches to the framework's own dialogs for checks on the full
    // content.
    Dialog* MakeDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                       const std::wstring& footer, int buttonMode) override
    {
        if (frameworkDialogs)
            return VornAppBase::MakeDialog(id, modal, header, lines, footer, buttonMode);
        // The lines and footer passed in are dropped: a LoggedDialog has fixed lines and an empty
        // footer.
        return new LoggedDialog(deleted, id, modal, header, buttonMode);
    }
    void ButtonPressed(int id) override { heard.push_back("pressed " + std::to_string(id)); }
    void ButtonReleased(int id) override { heard.push_back("released " + std::to_string(id)); }
    void OnModalDialogAdded() override { heard.push_back("added " + Layers()); }
    void OnModalDialogRemoved() override { heard.push_back("removed " + Layers()); }

    std::string Layers() const { return std::to_string(manager->modalLayers.size()); }

    Log& deleted;
    WidgetManager* manager = nullptr;
    bool frameworkDialogs = false;
    Log heard;
};

class DialogBookkeepingTest : public ::testing::Test
{
protected:
    DialogBookkeepingTest()
    {
        // The clock and the font maker are in place before the application is built, so whatever
        // it makes from then on finds the fakes.
        Platform::SetClock(&clock);
        clock.SetMilliseconds(100000);
        SystemFontMaker::SetMaker([](const std::string&, int32_t)
                                  { return std::make_unique<FixedFont>(); });
        app = std::make_unique<DialogApp>(windows, deleted);
        app->mainWindow = kMain;
        // Odd sizes: the placement divides with integer division.
        app->width = 641;
        // Worked through for 641 by 481: the width is 641 / 2 = 320, the left edge (641 - 320) / 2
        // = 160 and the top 481 / 5 = 96, the numbers the placement test expects.
        app->height = 481;
        manager = app->manager;
    }
    ~DialogBookkeepingTest() override
    {
        // The application goes first, while the clock, the font maker and the log that its dialogs
        // write to are still there. After a test that has already reset it, this does nothing.
        app.reset();
        SystemFontMaker::SetMaker(nullptr);
        Platform::SetClock(nullptr);
    }

    // Goes the whole way through the application: the dialog is made by MakeDialog and is already
    // added on return.
    Dialog* Show(int id, bool modal, const std::wstring& header)
    {
        return app->ShowDialog(id, modal, header, L"Some lines", L"", 0);
    }
    // Only makes the dialog. The caller has to add it to the application or delete it.
    LoggedDialog* Make(int id, bool modal, const std::wstring& header)
    {
        return new LoggedDialog(deleted, id, modal, header);
    }
    bool InTree(const Widget* widget) const { return manager->HasWidget(widget); }

    static constexpr Platform::WindowHandle kMain = 1;
    Platform::FakeClock clock;
    FakeWindowSystem windows;
    Log deleted;
    std::unique_ptr<DialogApp> app;
    WidgetManager* manager = nullptr;
};

TEST_F(DialogBookkeepingTest, ShownDialogIsMadeSizedPlacedAndKeptById)
{
    app->frameworkDialogs = true;
    Dialog* dialog = app->ShowDialog(4, true, L"Head", L"Lines", L"Foot", Dialog::kButtonsOkCancel);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogId, 4);
    EXPECT_TRUE(dialog->IsModal());
    EXPECT_EQ(dialog->componentImage, nullptr);
    EXPECT_EQ(dialog->header + dialog->lines + dialog->footer, L"HeadLinesFoot");
    ASSERT_NE(dialog->secondButton, nullptr);
    EXPECT_EQ(dialog->secondButton->label, L"CANCEL");
    EXPECT_EQ(dialog->dialogListener, app.get());

    // Half the application's width, centred, a fifth of its height down.
    EXPECT_EQ(dialog->GetRect(), Rect(160, 96, 320, dialog->GetPreferredHeight(320)));
    EXPECT_TRUE(InTree(dialog));
    EXPECT_EQ(app->FindDialog(4), dialog);
    EXPECT_EQ(app->FindDialog(5), nullptr);
    EXPECT_EQ(app->GetDialogCount(), 1);

    // A dialog sized before it is added keeps its size and place.
    LoggedDialog* placed = Make(9, false, L"placed");
    placed->Resize(5, 6, 70, 80);
    // Takes the id from the dialog itself, unlike AddDialogWithId, which is given one.
    app->AddDialog(placed);
    EXPECT_EQ(placed->GetRect(), Rect(5, 6, 70, 80));
    EXPECT_EQ(app->FindDialog(9), placed);
    EXPECT_EQ(app->dialogOrder, (std::list<Dialog*>{dialog, placed}));
    EXPECT_EQ(app->GetDialogCount(), 2);
}

TEST_F(DialogBookkeepingTest, AddingUnderAShownIdReplacesAndDeletesTheOldDialog)
{
    LoggedDialog* first = Make(3, true, L"first");
    app->AddDialogWithId(3, first);
    LoggedDialog* second = Make(3, true, L"second");
    app->AddDialogWithId(3, second);
    EXPECT_FALSE(InTree(first));
    // One layer and not two: the replaced dialog's modal layer went with it, although the object
    // itself is not deleted yet.
    EXPECT_EQ(manager->modalLayers.size(), 1u);
    EXPECT_EQ(manager->modalLayerWidget, second);
    EXPECT_EQ(app->FindDialog(3), second);
    EXPECT_EQ(app->GetDialogCount(), 1);
    EXPECT_TRUE(deleted.empty()) << "deleted before the loop level ended";
    app->ProcessDeferredDeletes();
    EXPECT_EQ(deleted, Log{"first"});

    // The replacement is not modal, so once the second dialog's layer is gone no layer is left.
    Dialog* third = Show(3, false, L"third");
    app->ProcessDeferredDeletes();
    EXPECT_EQ(deleted, (Log{"first", "second"}));
    EXPECT_TRUE(manager->modalLayers.empty());

    // Adding the shown dialog again under its own id keeps it.
    app->AddDialog(third);
    // Were the dialog treated as its own predecessor, this pass would delete it and the checks
    // below would read freed memory.
    app->ProcessDeferredDeletes();
    EXPECT_EQ(deleted, (Log{"first", "second"}));
    EXPECT_EQ(app->FindDialog(3), third);
    EXPECT_EQ(app->dialogOrder, std::list<Dialog*>{third});
    EXPECT_TRUE(InTree(third));
}

TEST_F(DialogBookkeepingTest, ModalDialogsPushAndPopTheirLayers)
{
    struct Case
    {
        // The id of the dialog removed first, 1 or 2. The other one is 3 minus this.
        int firstRemoved;
        size_t layersAfter;
        char modalAfter;
        Log heard;
    } cases[] = {
        // The hooks run after the push and before the pop.
        {2, 1, 'a', {"added 1", "added 2", "removed 2", "removed 1"}},
        // The lower layer goes with the top one once its dialog has left the tree.
        {1, 2, 'b', {"added 1", "added 2", "removed 2", "removed 2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firstRemoved);
        // Both cases run on the same application, so the events of the case before must go.
        app->heard.clear();
        Dialog* a = Show(1, true, L"a");
        Dialog* b = Show(2, true, L"b");
        // A dialog that is not modal adds no layer and calls no hook, so it leaves no trace in the
        // expected events.
        Show(3, false, L"plain");
        EXPECT_EQ(manager->modalLayers.size(), 2u);
        EXPECT_EQ(manager->modalLayerWidget, b);

        EXPECT_TRUE(app->RemoveDialogById(c.firstRemoved));
        EXPECT_EQ(manager->modalLayers.size(), c.layersAfter);
        EXPECT_EQ(manager->modalLayerWidget, c.modalAfter == 'a' ? a : b);

        // Traced for the second case: dialog 1 went first, but its layer stayed under that of
        // dialog 2, so the hook counts 2 layers again here, and then both go. In the first case
        // only one layer is left to count.
        EXPECT_TRUE(app->RemoveDialogById(3 - c.firstRemoved));
        EXPECT_TRUE(manager->modalLayers.empty());
        EXPECT_EQ(manager->modalLayerWidget, nullptr);
        EXPECT_EQ(app->heard, c.heard);
        EXPECT_TRUE(app->RemoveDialogById(3));
        app->ProcessDeferredDeletes();
    }
}

TEST_F(DialogBookkeepingTest, RemovalFlagsDecideTreeAndDeletion)
{
    struct Case
    {
        bool removeWidget;
        bool doDelete;
        // Deleting implies leaving the tree, so the dialog stays there only when both flags are
        // false.
        bool staysInTree;
    } cases[] = {
        {false, false, true},
        {true, false, false},
        {false, true, false},
        {true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.removeWidget << c.doDelete);
        // The cases without deletion end with a delete by hand, which also writes to the log.
        deleted.clear();
        LoggedDialog* dialog = Make(5, true, L"d");
        app->AddDialog(dialog);
        EXPECT_TRUE(app->RemoveDialogEx(5, c.removeWidget, c.doDelete));
        EXPECT_EQ(app->FindDialog(5), nullptr);
        EXPECT_TRUE(app->dialogOrder.empty());
        EXPECT_TRUE(manager->modalLayers.empty());
        EXPECT_EQ(InTree(dialog), c.staysInTree);
        // Removal by itself sets no result; the dialog was never answered.
        EXPECT_EQ(dialog->result, Dialog::kNoResult);
        EXPECT_FALSE(app->RemoveDialogEx(5, true, true)) << "removed twice";
        app->ProcessDeferredDeletes();
        EXPECT_EQ(deleted.size(), c.doDelete ? 1u : 0u);
        if (!c.doDelete)
        {
            // Without doDelete the dialog belongs to the test again. It leaves the manager before
            // the delete, since with both flags false it is still in the tree and the manager
            // would keep a pointer to freed memory.
            manager->RemoveWidget(dialog);
            delete dialog;
        }
    }
    // An unknown id and a null dialog are answered with false.
    EXPECT_FALSE(app->RemoveDialogById(77));
    EXPECT_FALSE(app->RemoveDialog(nullptr));
}

TEST_F(DialogBookkeepingTest, WaitedForDialogIsDeletedWhenItsLoopLevelEnds)
{
    Log log;
    LogWidget game(log, "game", 0, 0, 10, 10);
    // The widget lives on the stack, so it must be taken out again before the test returns; the
    // manager is destroyed later, with the fixture.
    manager->AddWidget(&game);
    int answer = 0;
    bool shown = false;
    Log duringWait;
    game.onUpdate = [&]
    {
        if (shown)
            return;
        // Set before the wait, which runs loop steps of its own: an update arriving during it must
        // not show a second dialog.
        shown = true;
        Dialog* dialog =
            app->ShowDialog(5, true, L"asked", L"Some lines", L"", Dialog::kButtonsOkCancel);
        const Rect button = dialog->secondButton->GetRect();
        const int32_t at = Platform::MakeLParam(button.x + 5, button.y + 5);
        // The click is queued in advance because WaitForResult does not return until the dialog
        // has a result. The point lies 5 pixels inside the second button.
        windows.queue.push_back({0, Msg::LButtonDown, 0, at});
        windows.queue.push_back({0, Msg::LButtonUp, 0, at});
        answer = dialog->WaitForResult(true);
        // A copy of the log as it stands right after the wait. It must still be empty here, so
        // that "gone" comes first in the expected entries.
        duringWait = deleted;
        duringWait.push_back(app->FindDialog(5) == nullptr ? "gone" : "kept");
        duringWait.push_back(Narrow(dialog->header)); // still alive
    };
    // The limit makes the test fail instead of running forever if the widget is never updated.
    for (int guard = 0; guard < 1000 && !shown; ++guard)
        app->StepLoop(nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(app->loopDepth, 0);
    EXPECT_EQ(answer, Dialog::kSecondButtonId);
    EXPECT_EQ(duringWait, (Log{"gone", "asked"}));
    EXPECT_EQ(deleted, Log{"asked"});
    // The application hears the second button as the dialog id + 3000.
    EXPECT_EQ(app->heard, (Log{"added 1", "pressed 3005", "released 3005", "removed 1"}));
    manager->RemoveWidget(&game);
}

TEST_F(DialogBookkeepingTest, DestructionDeletesEveryDialogOnce)
{
    Show(1, true, L"modal");
    Show(2, false, L"plain");
    Show(3, false, L"removed");
    EXPECT_TRUE(app->RemoveDialogById(3)); // its deletion waits for a loop level
    // One dialog under two ids: removing one id deletes nothing.
    LoggedDialog* twice = Make(7, true, L"twice");
    app->AddDialogWithId(7, twice);
    app->AddDialogWithId(8, twice);
    // Three layers from two modal dialogs: one for id 1 and one for each of the two ids of the
    // other.
    EXPECT_EQ(manager->modalLayers.size(), 3u);
    EXPECT_TRUE(app->RemoveDialogById(7));
    EXPECT_EQ(app->FindDialog(8), twice);
    // Acts as if a nested loop level were running. Dialog 3 was removed at depth 0, so a pass at
    // depth 1 must leave it waiting.
    app->loopDepth = 1;
    app->ProcessDeferredDeletes();
    app->loopDepth = 0;
    EXPECT_TRUE(deleted.empty());

    app.reset();
    // The order of destruction is not checked. A dialog deleted twice would show up as an extra
    // entry.
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, (Log{"modal", "plain", "removed", "twice"}));
}

} // namespace
