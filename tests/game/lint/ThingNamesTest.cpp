#include "game/lint/ThingNames.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn
{
namespace
{

// The words of a text are worked out once and handed out by reference: one handed out stays
// readable while as many other texts as are kept are asked for after it (the sanitizers see a
// read of words made way for), and a text asked for again reads the same.
TEST(ThingNamesTest, WordsHandedOutStayWhileOtherTextsAreAskedFor)
{
    const std::wstring& door = ThingNames::Words(L"The Cowshed door, locked!");
    ASSERT_EQ(door, L" the cowshed door locked ");
    for (int i = 0; i < (1 << 16); ++i)
        ASSERT_EQ(ThingNames::Words(L"text " + std::to_wstring(i)),
                  L" text " + std::to_wstring(i) + L" ");
    EXPECT_EQ(door, L" the cowshed door locked ");
    EXPECT_TRUE(ThingNames::Names(L"The Cowshed door, locked!", L"cowshed door"));
    EXPECT_FALSE(ThingNames::Names(L"The Cowshed door, locked!", L"shed"));
    EXPECT_EQ(ThingNames::Words(L"The Cowshed door, locked!"), L" the cowshed door locked ");
}

} // namespace
} // namespace Vorn
