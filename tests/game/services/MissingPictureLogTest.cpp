#include "game/services/MissingPictureLog.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::MissingPictureLog;

// The pictures the preload reports wait for its end and are then told with the others, a line
// for each reason in the order the reasons came; a reason in a folder is told once a run, one
// of a file each time it comes again.
TEST(MissingPictureLogTest, ToldALinePerReasonThePreloadsAtItsEndAFoldersOnce)
{
    const std::string empty = " (the file is empty)";
    const std::string closed = " (the folder images/x cannot be opened: Permission denied)";
    MissingPictureLog log;
    for (int i = 0; i < 3; ++i)
        log.Add("images/flood/e" + std::to_string(i), empty, false, true);
    log.Add("images/x/a", closed, true, false);
    log.Add("images/menu", empty, false, false);
    EXPECT_EQ(log.Take(false),
              (std::vector<std::string>{MissingPictureLog::Line("images/x/a", 1, closed),
                                        MissingPictureLog::Line("images/menu", 1, empty)}));
    log.Add("images/x/b", closed, true, false);
    EXPECT_EQ(log.Take(false), std::vector<std::string>{}) << "the folder's reason again";
    log.Add("images/level", empty, false, false);
    EXPECT_EQ(log.Take(true),
              std::vector<std::string>{MissingPictureLog::Line("images/flood/e0", 4, empty)});
    EXPECT_EQ(log.Take(true), std::vector<std::string>{});
    EXPECT_EQ(MissingPictureLog::Line("images/flood/e0", 4, empty),
              "\xED\xE5\xF2\xF3 \xEA\xE0\xF0\xF2\xE8\xED\xEA\xE8 images/flood/e0 and 3 more: the "
              "pictures are missing, each for the same reason (the file is empty); the game goes "
              "on without them");
}

} // namespace
