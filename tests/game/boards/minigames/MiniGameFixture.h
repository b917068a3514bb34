#pragma once

#include "tests/game/boards/base/DataFolder.h"
#include "tests/game/boards/base/FakeBoardHost.h"
#include "tests/game/boards/base/FakeObjectHost.h"

#include "game/app/BoardFactory.h"
#include "game/boards/base/CBaseBoard.h"
#include "game/services/CDialog.h"
#include "game/services/GameGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace VornTest
{

// A board host that remembers the texts asked of it, in order.
class TextLoggingHost : public FakeBoardHost
{
public:
    std::wstring GetText(int id) override
    {
        texts.push_back(id);
        const auto given = textValues.find(id);
        return given != textValues.end() ? given->second : FakeBoardHost::GetText(id);
    }
    std::vector<int> texts;
    // Texts a test gives; the others read "text <id>".
    std::map<int, std::wstring> textValues;
};

// A data folder, the board and object hosts, and the steps the mini-game tests share: updates,
// the open message and its closing, and what was played.
class MiniGameFixture : public ::testing::Test
{
protected:
    explicit MiniGameFixture(const std::string& folder) : data(folder)
    {
        Vorn::ObjectHost::SetCurrent(&objects);
        Vorn::gDeveloperMode = false;
    }
    ~MiniGameFixture() override
    {
        Vorn::gDeveloperMode = false;
        Vorn::gAutoStartLevel.clear();
        Vorn::gRememberedPlaced.clear();
        Vorn::ObjectHost::SetCurrent(nullptr);
    }

    // A picture both hosts know (objects and the board's own pictures).
    Vorn::MemoryImage& Picture(const std::string& path, int width, int height,
                               const std::function<uint32_t(int, int)>& alpha = {})
    {
        Vorn::MemoryImage& picture = objects.Picture(path, width, height, alpha);
        host.images[path] = &picture;
        return picture;
    }
    // The board the factory builds for the level type, as the host's current board.
    template <typename Board>
    std::unique_ptr<Board> MakeMiniGame(Vorn::LevelType type, const std::string& level)
    {
        std::unique_ptr<Vorn::CBaseBoard> made = Vorn::BoardFactory::Make(type, level, {});
        auto* board = dynamic_cast<Board*>(made.get());
        EXPECT_TRUE(board) << "the factory builds the board of the level type";
        if (board)
            made.release();
        host.board = board;
        return std::unique_ptr<Board>(board);
    }
    static void Steps(Vorn::CBaseBoard& board, int count)
    {
        for (int i = 0; i < count; ++i)
            board.Update();
    }
    // Updates until a message opens (the one that opened it counted), at most limit; limit + 1
    // when none opens.
    int UpdatesUntilMessage(Vorn::CBaseBoard& board, int limit)
    {
        for (int count = 1; count <= limit; ++count)
        {
            board.Update();
            if (Message() != 0)
                return count;
        }
        return limit + 1;
    }
    // The text of the open message, 0 without one.
    int Message() const
    {
        return host.dialogs.count(Vorn::CDialog::kHelpDialog) && !host.texts.empty()
                   ? host.texts.back()
                   : 0;
    }
    // The player closes the message: the board goes on.
    void CloseMessage(Vorn::CBaseBoard& board)
    {
        host.dialogs.clear();
        board.SetPaused(false);
    }
    int Played(const std::string& sound) const
    {
        return static_cast<int>(
            std::count(host.sounds.log.begin(), host.sounds.log.end(), "play " + sound));
    }
    bool Logged(const std::string& entry) const
    {
        const auto& log = host.story.log;
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    DataFolder data;
    TextLoggingHost host;
    FakeObjectHost objects;
};

} // namespace VornTest
