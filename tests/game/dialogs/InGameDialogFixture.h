/*
 * Common ground for the tests of dialogs that lie over a board. InGameDialogTest sets up a data
 * folder, a fake host and the shared pictures, and a derived fixture adds its own files before it
 * calls MakeBoard. The host owns the dialogs and the fixture owns the board and the held item, so
 * dialogs are dropped before the board they were opened on.
 */
#pragma once

#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"
#include "tests/game/boards/base/FakeObjectHost.h"

#include "framework/widgets/ButtonWidget.h"
#include "game/boards/base/CPlainBoard.h"
#include "game/boards/base/PanelMessage.h"
#include "game/dialogs/CInGameDialog.h"
#include "game/story/InventoryItemRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace VornTest
{

// A 1024 x 768 board that records the clicks a dialog hands on, with two inventory-bar
// buttons (left id 3 at (100, 700), right id 2 at (160, 700), 50 x 40).
class BarBoard : public Vorn::CPlainBoard
{
public:
    static constexpr const char* kLevel = "data/levels/room/room.xml";

    BarBoard()
        : CPlainBoard(kLevel, std::vector<std::string>(), Vorn::LevelType::Xo), left(3, this),
          right(2, this)
    {
        Resize(0, 0, 1024, 768);
        left.Resize(100, 700, 50, 40);
        right.Resize(160, 700, 50, 40);
    }
    using CPlainBoard::MouseDown;
    // Records the click instead of passing it to the base class, so the board itself does not
    // react. A single click at (5, 6) is kept as "5,6x1", a right click there as "5,6x-1".
    void MouseDown(int32_t px, int32_t py, int clicks) override
    {
        clicks_.push_back(std::to_string(px) + "," + std::to_string(py) + "x" +
                          std::to_string(clicks));
    }
    void ButtonReleased(int id) override { released.push_back(id); }
    void CollectInventoryButtons(std::vector<Vorn::Widget*>& buttons) override
    {
        buttons.push_back(&right);
        buttons.push_back(&left);
    }

    Vorn::ButtonWidget left;
    Vorn::ButtonWidget right;
    std::vector<std::string> clicks_;
    std::vector<int> released;
};

// A board in its data folder with the pictures the in-game dialogs share: a 569 x 561
// close-up form and a 100 x 30 close button.
class InGameDialogTest : public ::testing::Test
{
protected:
    static constexpr int kFormWidth = 569;
    static constexpr int kFormHeight = 561;
    // Where the opener puts that form on the board.
    static constexpr int kDialogX = 512 - kFormWidth / 2;
    // The halves are whole-number divisions, 284 and 280, which puts the form at (228, 104).
    static constexpr int kDialogY = 384 - kFormHeight / 2;

    explicit InGameDialogTest(const std::string& folder) : data(folder)
    {
        Vorn::ObjectHost::SetCurrent(&objects);
        Picture(Vorn::CInGameDialog::kCloseUpForm, kFormWidth, kFormHeight);
        Picture(Vorn::CInGameDialog::kCloseButton, 100, 30);
        data.Write(BarBoard::kLevel, "<level/>");
    }
    ~InGameDialogTest() override
    {
        // The host is declared before the board and so is destroyed after it; without this the
        // dialogs would outlive their board.
        host.dialogs.clear();
        Vorn::ObjectHost::SetCurrent(nullptr);
    }

    // A new board (after the level file has been written); earlier dialogs are dropped.
    void MakeBoard()
    {
        // Assigning the new board destroys the old one, so dialogs that may still refer to it go
        // first.
        host.dialogs.clear();
        board = std::make_unique<BarBoard>();
        host.board = board.get();
        host.story.log.clear();
    }
    void Picture(const std::string& path, int width, int height)
    {
        host.images[path] = &objects.Picture(path, width, height);
    }
    template <typename DialogType> DialogType* Find(int id)
    {
        // Gives null both when no dialog has this id and when it is of another type.
        return dynamic_cast<DialogType*>(host.FindDialog(id));
    }
    static void Step(Vorn::Widget& dialog, int steps)
    {
        for (int i = 0; i < steps; ++i)
            dialog.Update();
    }
    // The board gets a plain pointer while the fixture keeps the record alive. The item is not
    // added to the profile, so holding it does not mean owning it.
    void Hold(const std::string& name)
    {
        held = std::make_unique<Vorn::InventoryItemRecord>();
        held->name = name;
        board->HoldItem(held.get());
    }
    void ClearLogs()
    {
        host.story.log.clear();
        host.sounds.log.clear();
    }
    // Narrows the text character by character, which suits plain ASCII; without a message the
    // result is empty.
    std::string Panel() const
    {
        const Vorn::PanelMessage* message = board->GetPanelMessage();
        return message ? std::string(message->text.begin(), message->text.end()) : "";
    }
    bool Played(const std::string& sound) const
    {
        const std::vector<std::string>& log = host.sounds.log;
        return std::find(log.begin(), log.end(), "play " + sound) != log.end();
    }
    void SetFlags(const std::vector<std::string>& flags)
    {
        // Starts from a new profile, so items and flags set earlier are lost. Each entry is split
        // at its first equals sign into name and value.
        host.story.profile = Vorn::UserProfile(L"Tester", false);
        for (const std::string& flag : flags)
            host.story.profile.SetFlag(flag.substr(0, flag.find('=')),
                                       flag.substr(flag.find('=') + 1));
    }

    DataFolder data;
    FakeBoardHost host;
    FakeObjectHost objects;
    std::unique_ptr<BarBoard> board;
    std::unique_ptr<Vorn::InventoryItemRecord> held;
};

} // namespace VornTest
