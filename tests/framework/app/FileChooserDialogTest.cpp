/*
 * Tests the file chooser on a small folder tree on disk: what it lists, how it moves between
 * folders and how a choice or a cancel ends it. The dialog is driven directly through its own
 * methods at first, then through key messages queued for a modal loop. Items are addressed by
 * their position in the list, so the expected positions depend on the files the fixture makes.
 */
#include "AppFixture.h"

#include "framework/app/FileChooserDialog.h"
#include "framework/app/ModalDialogLoop.h"
#include "framework/widgets/ListWidget.h"
#include "platform/window/VirtualKeys.h"
#include "tests/platform/system/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VornTest
{
namespace
{

using Vorn::FileChooserDialog;
using Vorn::ModalDialogLoop;
using namespace Vorn::Platform;

// A data folder with levels, other files, hidden entries and a folder without levels.
class FileChooser : public AppFixture
{
protected:
    FileChooser()
    {
        // The mixed case in b.XML and Art tests matching and sorting, and the names with a leading
        // dot must not be listed.
        for (const char* file : {"b.XML", "a.xml", "notes.txt", ".hidden.xml", "levels/one.xml",
                                 "levels/deep/two.xml", ".git/x.xml", "Art/picture.png"})
            folder.MakeFile(file);
    }

    static std::vector<std::wstring> Lines(FileChooserDialog& dialog)
    {
        return dialog.List().lines;
    }

    TempFolder folder;
};

TEST_F(FileChooser, ListsFoldersThenMatchingFilesAndNeverClimbsAboveTheStart)
{
    FileChooserDialog dialog(L"Open", folder.Path(), "*.xml");
    // The pattern applies to files only: Art/ is listed although it holds no level. It also
    // ignores case, as b.XML shows.
    EXPECT_EQ(Lines(dialog), (std::vector<std::wstring>{L"Art/", L"levels/", L"a.xml", L"b.XML"}));
    EXPECT_EQ(dialog.List().selectIdx, 0);

    dialog.Open(1);
    EXPECT_EQ(dialog.Folder(), folder.Path() / "levels");
    EXPECT_EQ(Lines(dialog), (std::vector<std::wstring>{L"../", L"deep/", L"one.xml"}));
    dialog.Open(1);
    EXPECT_EQ(Lines(dialog), (std::vector<std::wstring>{L"../", L"two.xml"}));
    // Item 0 is "../" in both folders, so two calls climb from deep to levels and on to the start.
    dialog.Open(0);
    dialog.Open(0);
    EXPECT_EQ(dialog.Folder(), folder.Path());
    EXPECT_EQ(Lines(dialog).front(), L"Art/") << "no way above the start";
    EXPECT_EQ(dialog.result, Vorn::Dialog::kNoResult);
    EXPECT_TRUE(dialog.Chosen().empty());
}

TEST_F(FileChooser, EnterOrADoubleClickEntersAFolderOrChoosesAFile)
{
    // The empty part puts a separator at the end of the start path, which must not disturb the
    // folder comparison below.
    FileChooserDialog byKeys(L"Open", folder.Path() / "", "*.xml");
    // Over the four items the selection goes to 3, 2, 0 and 1, and Return enters levels/.
    for (const uint32_t key : {VKey::End, VKey::Up, VKey::Home, VKey::Down, VKey::Return})
        byKeys.KeyDown(key);
    EXPECT_EQ(byKeys.Folder(), folder.Path() / "levels");
    // The file is the last of three items. Counted from the first one, two steps reach it, and the
    // third must stay there and not wrap round.
    for (const uint32_t key : {VKey::Down, VKey::Down, VKey::Down, VKey::Return})
        byKeys.KeyDown(key);
    EXPECT_EQ(byKeys.result, ModalDialogLoop::kOk);
    EXPECT_EQ(byKeys.Chosen(), folder.Path() / "levels" / "one.xml");

    FileChooserDialog byMouse(L"Open", folder.Path(), "*.xml");
    // The last argument is the number of clicks.
    byMouse.ListItemClicked(FileChooserDialog::kListId, 3, 1);
    EXPECT_EQ(byMouse.List().selectIdx, 3);
    EXPECT_EQ(byMouse.result, Vorn::Dialog::kNoResult) << "one click only selects";
    byMouse.ListItemClicked(FileChooserDialog::kListId, 3, 2);
    EXPECT_EQ(byMouse.result, ModalDialogLoop::kOk);
    EXPECT_EQ(byMouse.Chosen(), folder.Path() / "b.XML");
}

TEST_F(FileChooser, RunsModallyUntilChosenOrCancelledWithEscape)
{
    FileChooserDialog cancelled(L"Open", folder.Path(), "*.xml");
    // Queued before Run, which returns only once the dialog has ended.
    windows.queue.push_back({kMain, Msg::KeyDown, VKey::Escape, 0});
    EXPECT_EQ(ModalDialogLoop::Run(*app, cancelled), ModalDialogLoop::kCancel);
    EXPECT_TRUE(cancelled.Chosen().empty());

    FileChooserDialog chosen(L"Open", folder.Path(), "*.xml");
    // End selects the last of the four items, b.XML, and Return chooses it.
    for (const uint32_t key : {VKey::End, VKey::Return})
        windows.queue.push_back({kMain, Msg::KeyDown, key, 0});
    EXPECT_EQ(ModalDialogLoop::Run(*app, chosen), ModalDialogLoop::kOk);
    EXPECT_EQ(chosen.Chosen(), folder.Path() / "b.XML");
}

} // namespace
} // namespace VornTest
