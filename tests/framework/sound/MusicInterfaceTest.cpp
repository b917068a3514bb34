/*
 * Checks that the plain music interface can stand in where there is no music: loading fails,
 * nothing ever plays, and the other calls are harmless.
 */
#include "framework/sound/MusicInterface.h"

#include <gtest/gtest.h>

TEST(SilentMusicTest, EveryOperationDoesNothing)
{
    Vorn::MusicInterface music;
    EXPECT_FALSE(music.LoadMusic(1, "music/any.ogg"));
    music.PlayMusic(1, 0, false);
    music.FadeIn(1, -1, 0.002, false);
    music.SetSongVolume(1, 1.0);
    music.SetVolume(1.0);
    music.Update();
    EXPECT_FALSE(music.HasMusic(1));
    EXPECT_FALSE(music.IsPlaying(1));
    music.FadeOutAll(true, 0.004);
    music.StopAllMusic();
    music.UnloadAllMusic();
}
