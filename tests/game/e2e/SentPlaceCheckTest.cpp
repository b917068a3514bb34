/*
 * Feeds SentPlaceCheck hand-built boards and texts and counts the problems that Judge returns. The
 * three tests reach Judge by different routes: a message turned into a Sent by ByMessage, a note's
 * Sent filled in by hand, and the refusals OpenRefusals picks from the board itself. They share
 * one table of names, kNames, and one zone builder, At. A row passes on the exact number of
 * problems, so a place reported twice fails just as a missed one does.
 */
#include "SentPlaceCheck.h"

#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Zone = VornTest::GameProbe::Zone;

// Zones built here share one rectangle, 100 to 300 on both axes, so any two on a board cover the
// same spot and position cannot tell them apart.
Zone At(const std::string& name, const std::string& target, bool enabled,
        const std::wstring& lockedText = L"", const std::string& wants = "")
{
    Zone zone;
    zone.name = name;
    zone.target = target;
    zone.x = 100;
    zone.y = 100;
    zone.width = 200;
    zone.height = 200;
    zone.enabled = enabled;
    // The lock follows from the refusal: with no locked text the zone is unlocked, as in
    // At("to_bar", "", true).
    zone.locked = !lockedText.empty();
    zone.lockedText = lockedText;
    zone.wants = wants;
    return zone;
}

// The first two lists tie zone names and level paths to the words texts use for them. The third
// repeats those words and adds things with no zone or level in the table, such as the rusty key.
// "road map" and "back door key" contain a shorter name, which lets rows tell the longer match
// from the shorter.
const VornTest::SentPlaceCheck::Names kNames = {
    {{"to_back_entrance", L"back door"},
     {"to_bar", L"bar table"},
     {"to_inner_door", L"inner door"}},
    {{"data/dust_hole.xml", L"Dust hole"},
     {"data/road.xml", L"Road"},
     {"data/farmer_house.xml", L"Farmer's house"}},
    {L"back door", L"Dust hole", L"Road", L"back door key", L"accounts", L"road map", L"bar table",
     L"cowboy outfit", L"inner door", L"rusty key", L"Farmer's house"}};

struct SentPlaceCase
{
    const char* what;
    std::vector<Zone> zones;
    std::wstring text;
    // True expects exactly one problem, false expects none.
    bool problem;
    // The default is none of the places in kNames, so the player stands elsewhere unless a row
    // gives its own level. It stays last because rows are filled by position and mostly leave it
    // out.
    std::string level = "data/dust_hole_road.xml";
};

// A place a text sends the player to answers a click, or its refusal names what opens it.
TEST(SentPlaceCheckTest, APlaceATextSendsToAnswersOrSaysWhatOpensIt)
{
    // The text writes "dust hole" where kNames has "Dust hole", so the rows expecting a problem
    // need a match that ignores case.
    const std::wstring mirror = L"The steel mirror lies deep in the dust hole.";
    const std::wstring backDoor = L"Past the back door lies the rear yard.";
    const std::vector<SentPlaceCase> cases = {
        {"the dust hole's ways shut, its refusal generic",
         {At("to_dust_hole", "data/Dust_hole.xml", false),
          At("hole_shut", "", true, L"Nothing to go down the hole for just now.")},
         mirror,
         true},
        {"the dust hole shut with no zone to answer",
         {At("to_dust_hole", "data/dust_hole.xml", false)},
         mirror,
         true},
        {"the dust hole shut until the accounts are checked",
         {At("to_dust_hole", "data/dust_hole.xml", false),
          At("hole_shut", "", true, L"The dust hole opens once the accounts are checked.")},
         mirror,
         false},
        {"one way to the dust hole open",
         {At("to_dust_hole", "data/dust_hole.xml", false),
          At("to_dust_hole_mirror", "data/dust_hole.xml", true)},
         mirror,
         false},
        {"the back door locked, saying only that it is shut",
         {At("to_back_entrance", "", true, L"The back door stays shut.")},
         backDoor,
         true},
        {"the back door locked, naming only another thing beside it",
         {At("to_back_entrance", "", true,
             L"The back door stays shut: the bar table is in the way."),
          At("to_bar", "", true, L"Nobody sits there.")},
         backDoor,
         true},
        {"the back door locked, naming a thing beside it to act on",
         {At("to_back_entrance", "", true, L"The back door stays shut: ask at the bar table."),
          At("to_bar", "", true)},
         backDoor,
         false},
        {"the back door locked, naming its key",
         {At("to_back_entrance", "", true, L"The back door key opens it.")},
         backDoor,
         false},
        {"the back door taking an item",
         {At("to_back_entrance", "", true, L"", "key")},
         backDoor,
         false},
        {"a text that sends nowhere here",
         {At("to_dust_hole", "data/dust_hole.xml", false)},
         L"The farmer is ill.",
         false},
        {"a place named inside a longer name",
         {At("to_road", "data/road.xml", false)},
         L"The road map shows the farm.",
         false},
        {"the place the player stands on",
         {At("to_road", "data/road.xml", false)},
         L"The chain lies by the road.",
         false,
         "data/Road.xml"},
        {"a door said to be open now, with no way named",
         {At("to_inner_door", "", true), At("way_up", "data/farmer_house.xml", false)},
         L"The door is open now.",
         true},
        {"a door said to be open now, naming the way it opens",
         {At("to_inner_door", "", true), At("way_up", "data/farmer_house.xml", true)},
         L"The rusty key opened the inner door: the way up to the Farmer's house is open now.",
         false},
    };
    for (const SentPlaceCase& c : cases)
    {
        const VornTest::SentPlaceCheck::Board board{c.level, c.zones, true};
        const auto sent = VornTest::SentPlaceCheck::ByMessage(kNames, board, c.text);
        // EXPECT lets the remaining rows run after a failure, and c.what tells which row it was.
        EXPECT_EQ(VornTest::SentPlaceCheck::Judge(kNames, board, {sent}).size(),
                  c.problem ? 1u : 0u)
            << c.what;
    }
}

// The newest note sends the player to the zones its ask is about, by their names.
TEST(SentPlaceCheckTest, ANoteSendsToTheZonesItsAskIsAbout)
{
    // The first note uses none of the words in kNames, so its zone cannot be found from the text
    // and the row has to carry it.
    const struct
    {
        std::wstring note;
        std::string zone;
        std::wstring refusal;
        size_t problems;
    } cases[] = {
        {L"Open the way to the rear yard.", "to_back_entrance", L"The back door stays shut.", 1},
        {L"Open the way to the rear yard.", "to_back_entrance", L"The back door key opens it.", 0},
        {L"The bar table lies beyond it: find him there and get him talking.", "to_bar",
         L"Nobody gets in dressed like that.", 1},
        {L"The bar table lies beyond it: find him there and get him talking.", "to_bar",
         L"Nobody gets in dressed like that: the cowboy outfit on the hook here would pass.", 0},
    };
    for (const auto& c : cases)
    {
        const VornTest::SentPlaceCheck::Sent note{c.note, {}, {c.zone}};
        // The board holds just the zone that refuses. "back door key" and "cowboy outfit" have no
        // zone here, so a refusal naming them can be matched only through the third list of
        // kNames.
        const VornTest::SentPlaceCheck::Board board{
            "data/alley.xml", {At(c.zone, "", true, c.refusal)}, false};
        EXPECT_EQ(VornTest::SentPlaceCheck::Judge(kNames, board, {note}).size(), c.problems)
            << Vorn::Platform::WideToUtf8(c.refusal);
    }
}

// A locked zone whose refusal says a way is open now names where it leads, and that way opens.
TEST(SentPlaceCheckTest, ARefusalSayingAWayIsOpenNamesAnOpenWay)
{
    // Two rows share these words and differ only in wayUpOpen: 0 problems with the way on, 1 with
    // it off.
    const std::wstring mended =
        L"The rusty key opened the inner door: the way up to the Farmer's house is open now.";
    const struct
    {
        std::wstring refusal;
        bool wayUpOpen;
        size_t problems;
    } cases[] = {
        {L"The door is open now.", true, 1},
        {mended, true, 0},
        {mended, false, 1},
        {L"The door stays shut until the rusty key turns.", false, 0},
    };
    for (const auto& c : cases)
    {
        const VornTest::SentPlaceCheck::Board board{
            "data/cowshed.xml",
            {At("door_shut", "", true, c.refusal),
             At("way_up", "data/farmer_house.xml", c.wayUpOpen)},
            true};
        // OpenRefusals already returns the list Judge takes, so it is passed on whole. The last
        // row's refusal does not say that a way is open, and it gives 0 although way_up is off.
        EXPECT_EQ(VornTest::SentPlaceCheck::Judge(
                      kNames, board, VornTest::SentPlaceCheck::OpenRefusals(kNames, board))
                      .size(),
                  c.problems)
            << Vorn::Platform::WideToUtf8(c.refusal);
    }
}

} // namespace
