#include "ThingWordsCheck.h"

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

struct Case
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
    const std::vector<Case> cases = {
        {"an owner neither tooltip nor label shows", L"The computer", L"computer", owned, 1},
        {"the owner on the label", L"The computer", L"Scientist's computer", owned, 0},
        {"the owner in the tooltip", L"The scientist's computer", L"computer", owned, 0},
        {"no owner named", L"The computer", L"computer", L"The computer asks for a code.", 0},
        {"a tooltip with other words and no label", L"The mower box", L"", L"", 1},
        {"a tooltip with other words over its label", L"Type the code", L"computer", L"", 0},
    };
    for (const Case& c : cases)
    {
        const std::vector<ThingWordsCheck::Label> labels = {{c.label, 384, 290, 252, 86}};
        EXPECT_EQ(
            ThingWordsCheck::Judge(called, labels, "table", {Computer(c.tooltip)}, {c.read}).size(),
            c.problems)
            << c.what;
    }
}

} // namespace
