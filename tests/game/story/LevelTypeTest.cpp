/*
 * Checks the two-way mapping between the level type texts and LevelType: known texts convert in
 * both directions, and an unknown one falls back to Xo.
 */
#include "game/story/LevelType.h"

#include <gtest/gtest.h>

namespace
{

using Vorn::LevelType;

TEST(LevelTypeTest, EachKindHasItsExactText)
{
    const std::pair<const char*, LevelType> rows[] = {
        {"xo", LevelType::Xo},
        {"puzzle", LevelType::Puzzle},
        {"suitcase", LevelType::Suitcase},
        {"comics", LevelType::Comics},
        {"dressup", LevelType::DressUp},
        {"glue_photo", LevelType::GluePhoto},
        {"shooting", LevelType::Shooting},
        {"main_menu", LevelType::MainMenu},
        {"compare_palmatogram", LevelType::ComparePalmatogram},
        {"load_screen", LevelType::LoadScreen},
        {"balance_calculating", LevelType::BalanceCalculating},
        {"laser_lock", LevelType::LaserLock},
        {"sort_of_goaf", LevelType::SortOfGoaf},
        {"decoding_records", LevelType::DecodingRecords},
        {"lown_mower", LevelType::LownMower},
        {"credits", LevelType::Credits},
        {"frame_comics", LevelType::FrameComics},
    };
    // Each row is tried both ways, so a text that reads right but is written differently fails
    // too.
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        // The rows stand in the order of the enum, so "puzzle" at index 1 must have the value 1. A
        // type added in the middle or moved shifts the later values and fails here.
        EXPECT_EQ(static_cast<size_t>(rows[i].second), i);
        EXPECT_EQ(Vorn::LevelTypeOf(rows[i].first), rows[i].second) << rows[i].first;
        EXPECT_STREQ(Vorn::LevelTypeText(rows[i].second), rows[i].first);
    }
    // Anything else is a location.
    for (const char* text : {"", "Puzzle", "lawn_mower", "comics ", "frame-comics"})
        EXPECT_EQ(Vorn::LevelTypeOf(text), LevelType::Xo) << text;
}

} // namespace
