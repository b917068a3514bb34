#include "ClauseCheck.h"

#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using VornTest::ClauseCheck;
using Name = ClauseCheck::Name;

// A small story: an oil can in the bar (found in the boathouse), a brass key used (from the
// cellar), an iron key and a tin whistle never taken, a ledger used; a sundial met, a trapdoor
// whose use is done, the orchard met, the mill not.
std::vector<Name> Story()
{
    std::vector<Name> names(9);
    names[0] = {.what = L"oil can",
                .forms = {L"oil can"},
                .shortForm = L"can",
                .item = true,
                .held = true,
                .taken = true,
                .place = L"boathouse"};
    names[1] = {.what = L"brass key",
                .forms = {L"brass key"},
                .shortForm = L"key",
                .item = true,
                .taken = true,
                .done = true,
                .place = L"cellar"};
    names[2] = {.what = L"iron key",
                .forms = {L"iron key"},
                .shortForm = L"key",
                .item = true,
                .place = L"loft"};
    names[3] = {.what = L"tin whistle",
                .forms = {L"tin whistle", L"whistle"},
                .item = true,
                .place = L"orchard"};
    names[4] = {.what = L"ledger", .forms = {L"ledger"}, .item = true, .taken = true, .done = true};
    names[5] = {.what = L"sundial", .forms = {L"sundial"}, .met = true, .here = true};
    names[6] = {
        .what = L"trapdoor", .forms = {L"trapdoor"}, .done = true, .met = true, .here = true};
    names[7] = {.what = L"orchard", .forms = {L"orchard"}, .met = true};
    names[8] = {.what = L"mill", .forms = {L"mill"}};
    return names;
}

TEST(ClauseCheckTest, TextsAreSplitIntoClausesOutsideBrackets)
{
    EXPECT_EQ(Vorn::ThingNames::Clauses(L"Oil can gone (boathouse, west). Key: here; done!"),
              (std::vector<std::wstring>{L"Oil can gone (boathouse, west)", L" Key", L" here",
                                         L" done"}));
}

// An item is named by its head noun where no other item shares it: after "the" or an owner's
// word, or first in the text.
TEST(ClauseCheckTest, AnItemIsNamedByAHeadNounNoOtherItemShares)
{
    const std::vector<std::wstring> items = {L"back door key", L"pieces of a photo", L"taped photo",
                                             L"silver mirror", L"wing mirror",       L"pills"};
    const struct
    {
        const wchar_t* text;
        const wchar_t* item;
        bool named;
    } cases[] = {
        {L"Fetch the key from the desk.", L"back door key", true},
        {L"Key: farmer's room.", L"back door key", true},
        {L"A key would do.", L"back door key", false},
        {L"Lay his pieces on the table.", L"pieces of a photo", true},
        {L"The photo shows a stranger.", L"pieces of a photo", false},
        {L"The photo shows a stranger.", L"taped photo", false}, // the pieces end in "photo"
        {L"Glue the tape to the stool.", L"taped photo", false},
        {L"The mirror lies in the dust.", L"silver mirror", false},
        {L"The silver mirror lies in the dust.", L"silver mirror", true},
        {L"No pills here.", L"pills", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vorn::ThingNames::NamesItem(c.text, c.item, items), c.named)
            << Vorn::Platform::WideToUtf8(c.text) << " " << Vorn::Platform::WideToUtf8(c.item);
}

TEST(ClauseCheckTest, AClauseNamesNothingAwayOrToDoThatIsHeldOrDone)
{
    const struct
    {
        const wchar_t* text;
        bool faulty;
    } cases[] = {
        // An item in the bar listed as missing, or where it lies, or sent for by a hint.
        {L"Oil can missing (boathouse).", true},
        {L"Still no oil can: look for one.", true},
        {L"Look for an oil can in the shed.", true},
        {L"The oil can rests in the boathouse.", true},
        {L"The oil can fits here.", false},
        // Shown now, with the oil can in the bar: the hedge covers nothing.
        {L"The oil can lies in the boathouse, if not taken yet.", true},
        // A used item, by a short form only it has in the story's items met here.
        {L"Open the gate first with the ledger.", true},
        {L"The sundial turns, once the ledger is read.", true},
        {L"The ledger was read.", false},
        // A short form shared by a used key and one never taken: not read as the used one.
        {L"The key lies in the cellar.", false},
        {L"The brass key lies in the cellar.", true},
        // A thing met already, as met later; one whose use is done, as still to do.
        {L"Keep it for a sundial met later on.", true},
        {L"Keep it for a mill met later on.", false},
        {L"A crate, set under the trapdoor, leads up.", true},
        {L"The trapdoor stands open.", false},
        // An item spoken of as found before it was ever taken.
        {L"Who dropped the tin whistle found in the orchard?", true},
        {L"The tin whistle lies in the orchard.", false},
    };
    const std::vector<Name> story = Story();
    for (const auto& c : cases)
        EXPECT_EQ(!ClauseCheck::Judge(c.text, story).empty(), c.faulty)
            << Vorn::Platform::WideToUtf8(c.text);
}

TEST(ClauseCheckTest, TheFoundItemBoxIsNotJudgedForTheItemInTheBar)
{
    EXPECT_TRUE(
        ClauseCheck::Judge(L"An oil can from the boathouse.", Story(), ClauseCheck::Held::Unjudged)
            .empty());
}

// A harbour: steps done (the ferryman and the keeper spoken to, the lighthouse, the pier and the
// boathouse stood on, the sea chest, the crate and the door opened, the dice table won, the brass
// key used), and steps ahead (the boat shed, the loft, the map never taken, the lantern in the
// bar). The crate and the key have labels besides their names.
std::vector<Name> Harbour()
{
    std::vector<Name> names(14);
    names[0] = {.what = L"ferryman", .forms = {L"ferryman"}, .stepDone = true};
    names[1] = {.what = L"lighthouse", .forms = {L"lighthouse"}, .met = true, .stepDone = true};
    names[2] = {.what = L"sea chest", .forms = {L"sea chest"}, .stepDone = true};
    names[3] = {.what = L"dice table", .forms = {L"dice table"}, .stepDone = true};
    names[4] = {.what = L"boat shed", .forms = {L"boat shed"}};
    names[5] = {.what = L"crate", .forms = {L"crate", L"tarred box"}, .stepDone = true};
    names[6] = {.what = L"pier", .forms = {L"pier"}, .met = true, .stepDone = true};
    names[7] = {.what = L"boathouse", .forms = {L"boathouse"}, .met = true, .stepDone = true};
    names[8] = {.what = L"keeper", .forms = {L"keeper"}, .stepDone = true};
    names[9] = {.what = L"door", .forms = {L"door"}, .stepDone = true};
    names[10] = {.what = L"brass key",
                 .forms = {L"brass key", L"key on a ring"},
                 .shortForm = L"key",
                 .item = true,
                 .taken = true,
                 .done = true};
    names[11] = {.what = L"loft", .forms = {L"loft"}};
    names[12] = {.what = L"map", .forms = {L"map"}, .item = true, .place = L"loft"};
    names[13] = {
        .what = L"lantern", .forms = {L"lantern"}, .item = true, .held = true, .taken = true};
    return names;
}

// A note, as it becomes the newest, asks for no step done already: a place stood on, a person
// spoken to, a game won, a thing opened, an item used. Kept notes are not judged so.
TEST(ClauseCheckTest, ANoteComesAskingForNoStepDone)
{
    const std::vector<Name> names = Harbour();
    const struct
    {
        const wchar_t* text;
        bool faulty;
    } cases[] = {
        {L"The tide turns at dusk: the ferryman must still be asked about it.", true},
        {L"Smoke on the cliff. You need to climb the lighthouse to see where it rises.", true},
        {L"The sea chest must still be opened for the charts.", true},
        {L"The dice table still waits for a winner.", true},
        {L"The captain's log? You need the lighthouse keeper's word first: the lighthouse.", true},
        {L"The boat shed may hold the charts.", false},
        {L"The ferryman told you of the tide; the charts lie in the boat shed.", false},
        {L"From the lighthouse you saw smoke over the boat shed.", false},
        {L"The sea chest may hold the charts.", false},
        {L"The boat shed lies past the lighthouse and still needs a lock.", false},
        // Plain orders ask as much; a statement of what the done thing is asks nothing.
        {L"Open the crate by the pier.", true},
        {L"Go back to the boathouse and talk to the keeper.", true},
        {L"The crate lacks a lid.", false},
        {L"Now that the door is open, look in the loft.", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(!ClauseCheck::Judge(c.text, names, ClauseCheck::Held::Arriving).empty(), c.faulty)
            << Vorn::Platform::WideToUtf8(c.text);
        EXPECT_TRUE(ClauseCheck::Judge(c.text, names, ClauseCheck::Held::Hedged).empty())
            << Vorn::Platform::WideToUtf8(c.text);
    }
}

// Notes asking for steps done in other words and forms: orders, questions, conditions and
// statements of a need, by a thing's label or an item's name; and notes that name steps done only
// on the way to one ahead, or tell them.
TEST(ClauseCheckTest, ANoteAsksForAStepDoneInAnyForm)
{
    const struct
    {
        const wchar_t* text;
        bool faulty;
    } cases[] = {
        {L"Pry the tarred box open with a crow bar.", true},
        {L"Have you asked the ferryman about the tide?", true},
        {L"You have yet to turn the key on a ring in its lock.", true},
        {L"Is the sea chest open? Its charts would help.", true},
        {L"Win a round at the dice table, then climb the lighthouse.", true},
        {L"Once the keeper has spoken, the pier is yours.", true},
        {L"The boathouse has to be searched before dark.", true},
        {L"Use the brass key on the door.", true},
        {L"Take the lantern to the boathouse.", false},
        {L"The keeper gave you the brass key.", false},
        {L"Whose boat lies at the pier?", false},
        {L"The crate by the pier held nothing but rope.", false},
        {L"If the map is not in the boathouse, try the loft.", false},
        {L"Past the lighthouse, the boat shed waits.", false},
    };
    const std::vector<Name> names = Harbour();
    for (const auto& c : cases)
        EXPECT_EQ(!ClauseCheck::Judge(c.text, names, ClauseCheck::Held::Arriving).empty(), c.faulty)
            << Vorn::Platform::WideToUtf8(c.text);
}

// A note stays as it was written: "if not taken yet" covers its own clause only.
TEST(ClauseCheckTest, ANoteMayHedgeWhereAnItemLies)
{
    const struct
    {
        const wchar_t* text;
        bool faulty;
    } cases[] = {
        {L"The oil can lies in the boathouse, if not taken yet.", false},
        {L"The whistle lies in the orchard, if not taken yet; the oil can rests in the boathouse.",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!ClauseCheck::Judge(c.text, Story(), ClauseCheck::Held::Hedged).empty(), c.faulty)
            << Vorn::Platform::WideToUtf8(c.text);
}

TEST(ClauseCheckTest, ARefusalNamesWhatOpensTheShutThing)
{
    const std::vector<Name> story = Story();
    const Name* can = &story[0];
    const Name* iron = &story[2];
    const struct
    {
        const wchar_t* text;
        std::vector<const Name*> openers;
        bool faulty;
    } cases[] = {
        // No item opens it: another thing or place to go to, or an item not used yet.
        {L"The trapdoor is shut.", {}, true},
        {L"The trapdoor is shut: the sundial is in the way.", {}, true},
        {L"The trapdoor is shut: ask at the orchard.", {}, false},
        {L"The trapdoor is shut: the tin whistle would wake the miller.", {}, false},
        {L"The trapdoor is shut: the ledger told how.", {}, true},
        // An item opens it: named, with where it lies unless it is in the bar.
        {L"The trapdoor is shut: ask at the orchard.", {iron}, true},
        {L"The trapdoor is shut: the iron key opens it.", {iron}, true},
        {L"The trapdoor is shut: the iron key from the loft opens it.", {iron}, false},
        {L"The trapdoor is shut: the oil can would free it.", {can}, false},
        {L"The trapdoor is shut: two keys open it.", {iron}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!ClauseCheck::JudgeRefusal(c.text, story, c.openers, L"trapdoor").empty(),
                  c.faulty)
            << Vorn::Platform::WideToUtf8(c.text);
}

} // namespace
