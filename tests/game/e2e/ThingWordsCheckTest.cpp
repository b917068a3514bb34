#include "ThingWordsCheck.h"

#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using VornTest::ThingWordsCheck;

VornTest::GameProbe::Zone Computer(const std::wstring& tooltip)
{
    VornTest::GameProbe::Zone zone;
    zone.name = "to_criminals_computer";
    zone.x = 380;
    zone.y = 180;
    zone.width = 260;
    zone.height = 200;
    zone.text = tooltip;
    return zone;
}

struct ThingWordsCase
{
    const char* what;
    std::wstring tooltip;
    std::wstring label;
    std::wstring read;
    size_t problems;
};

// A zone shows the name the texts call it by, and any owner a text names it with.
TEST(ThingWordsCheckTest, ATextNamesAThingByTheWordsOnTheScreen)
{
    const std::map<std::string, std::wstring> called = {{"to_criminals_computer", L"computer"}};
    const std::wstring owned = L"Typed into the scientist's computer, the code opens the door.";
    const std::vector<ThingWordsCase> cases = {
        {"an owner neither tooltip nor label shows", L"The computer", L"computer", owned, 1},
        {"the owner on the label", L"The computer", L"Scientist's computer", owned, 0},
        {"the owner in the tooltip", L"The scientist's computer", L"computer", owned, 0},
        {"no owner named", L"The computer", L"computer", L"The computer asks for a code.", 0},
        {"a tooltip with other words and no label", L"The mower box", L"", L"", 1},
        {"a tooltip with other words over its label", L"Type the code", L"computer", L"", 0},
    };
    for (const ThingWordsCase& c : cases)
    {
        const std::vector<ThingWordsCheck::Label> labels = {{c.label, 384, 290, 252, 86}};
        EXPECT_EQ(
            ThingWordsCheck::Judge(called, labels, "table", {Computer(c.tooltip)}, {c.read}).size(),
            c.problems)
            << c.what;
    }
}

// A text names where an item lies by the title on the screen when other places share its head.
// The mower tank lies at "Stable, outside", the air freshener in the only "Farm yard".
TEST(ThingWordsCheckTest, ATextNamesWhereAnItemLiesByThePlacesTitle)
{
    const std::map<std::string, std::wstring> titles = {
        {"outside", L"Stable, outside"}, {"inside", L"Stable, inside"}, {"yard", L"Farm yard"}};
    const std::map<std::string, std::vector<ThingWordsCheck::Label>> labels = {
        {"outside", {{L"mower tank", 110, 400, 90, 110}}},
        {"yard", {{L"air freshener", 300, 300, 90, 40}}}};
    const auto shared = ThingWordsCheck::SharedPlaces(
        {{L"mower tank", L"stable"}, {L"air freshener", L"farm yard"}}, titles, labels);
    const struct
    {
        std::wstring text;
        size_t problems;
    } cases[] = {
        {L"Where it lies, if not taken yet: the mower tank in the stable.", 1},
        {L"The mower lacks its tank: at the stable, outside, if not taken yet.", 0},
        {L"The mower tank fits the mower.", 0},
        {L"The mower tank found in the stable fits the mower.", 0},
        {L"The air freshener lies in the farm yard.", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThingWordsCheck::JudgePlaces(shared, c.text).size(), c.problems)
            << Vorn::Platform::WideToUtf8(c.text);
}

// A board opened by a named zone reads a label in its top rows as its title: the mower's repair
// titled "handle" speaks of another thing than the mower; a game titled by the item it takes
// speaks of that.
TEST(ThingWordsCheckTest, ABoardsTitleNamesTheThingThatOpenedIt)
{
    VornTest::GameProbe::Zone mower;
    mower.name = "to_repair_lown_mower";
    mower.text = L"The lawn mower";
    const struct
    {
        ThingWordsCheck::Label label;
        size_t problems;
    } cases[] = {
        {{L"handle", 223, 27, 80, 26}, 1},
        {{L"The lawn mower", 20, 20, 463, 50}, 0},
        {{L"The lawn mower runs with its tank, chain and casters", 20, 410, 463, 50}, 0},
        {{L"tank", 300, 90, 120, 90}, 0},
        {{L"Photo puzzle", 20, 20, 463, 50}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThingWordsCheck::JudgeTitle(
                      "mower", mower, {L"mower", mower.text, L"pieces of a photo"}, {c.label})
                      .size(),
                  c.problems)
            << Vorn::Platform::WideToUtf8(c.label.text);
}

} // namespace
