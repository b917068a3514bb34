#include "PlaceReachCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using VornTest::PlaceReachCheck;
using Zone = VornTest::GameProbe::Zone;

Zone ReachZone(const std::string& name, const std::string& target, bool enabled = true,
               const std::wstring& lockedText = L"", int x = 0)
{
    Zone zone;
    zone.name = name;
    zone.target = target;
    zone.x = x;
    zone.width = 100;
    zone.height = 100;
    zone.enabled = enabled;
    zone.locked = !lockedText.empty();
    zone.lockedText = lockedText;
    return zone;
}

Zone Tipped(Zone zone, const std::wstring& tooltip)
{
    zone.text = tooltip;
    return zone;
}

// A yard with a bolted hatch down to a wine cellar and an open door to a hay barn, whose loft
// ladder is not there yet (the loft's refusal under it asks for the wine cellar searched). Above
// the loft, a dovecote no way shown yet leads to. The sea chest and the weather vane show their
// names in their tooltips.
std::vector<VornTest::SentPlaceCheck::Board> ReachWorld(bool hatchBolted, bool ladderUp)
{
    return {
        {"data/Yard.xml",
         {ReachZone("to_cellar", "data/cellar.xml", true,
                    hatchBolted ? L"The cellar hatch is bolted: the iron key turns its bolt."
                                : L""),
          ReachZone("to_barn", "data/barn.xml", true, L"", 200),
          ReachZone("well", "", true, L"", 400)}},
        {"data/barn.xml",
         {ReachZone("barn_out", "data/yard.xml"), ReachZone("to_loft", "data/loft.xml", ladderUp),
          ReachZone("thresher", "", true, L"", 200),
          ReachZone("loft_shut", "", true,
                    L"The loft stays shut until the wine cellar is searched.")}},
        {"data/loft.xml",
         {ReachZone("loft_down", "data/barn.xml"),
          Tipped(ReachZone("chest", "", true, L"", 200), L"The sea chest"),
          ReachZone("to_dovecote", "data/dovecote.xml", false, L"", 400)}},
        {"data/dovecote.xml",
         {ReachZone("dovecote_down", "data/loft.xml"),
          Tipped(ReachZone("vane", "", true, L"", 200), L"The weather vane")}},
        {"data/cellar.xml",
         {ReachZone("cellar_up", "data/yard.xml"), ReachZone("rack", "", true, L"", 200),
          ReachZone("well_shaft", "", true, L"", 400)}}};
}

const VornTest::SentPlaceCheck::Names kReachNames = {
    {{"to_cellar", L"cellar hatch"},
     {"to_barn", L"barn door"},
     {"to_loft", L"loft ladder"},
     {"well", L"old well"},
     {"well_shaft", L"old well"},
     {"chest", L"sea chest"},
     {"vane", L"weather vane"},
     {"rack", L"cask rack"},
     {"thresher", L"thresher"}},
    {{"data/yard.xml", L"Yard"},
     {"data/barn.xml", L"Hay barn"},
     {"data/loft.xml", L"Loft"},
     {"data/cellar.xml", L"Wine cellar"},
     {"data/dovecote.xml", L"Dovecote"}},
    {L"cellar hatch", L"barn door", L"loft ladder", L"old well", L"sea chest", L"cask rack",
     L"thresher", L"weather vane", L"iron key", L"rope", L"sea chest key", L"Yard", L"Hay barn",
     L"Loft", L"Wine cellar", L"Dovecote"}};

const std::vector<std::wstring> kReachItems = {L"iron key", L"rope", L"sea chest key"};

struct PlaceReachCase
{
    const char* what;
    std::wstring text;
    bool problem;
    bool hatchBolted = true;
    bool ladderUp = false;
    std::string here = "data/yard.xml";
    std::set<std::string> visited = {};
};

// A text names a place only once it was stood on, while open ways lead there, or with what opens
// the way; never what opened a way open now.
TEST(PlaceReachCheckTest, ATextNamesAPlaceOnlyWhereThePlayerCanGo)
{
    const std::vector<PlaceReachCase> cases = {
        {"a refusal names the shut place by its title",
         L"Nothing to dig for here: the wine cellar "
         L"may hold more.",
         true},
        {"a found text names the place by the zone that leads there",
         L"A bent nail, the kind the loft ladder is held with.", true},
        {"a note names a thing seen only there", L"Search the sea chest for the log.", true},
        {"a note names another thing seen only there, from another place",
         L"Count the bottles on the cask rack.", true, true, false, "data/barn.xml"},
        {"a refusal names the way by its name", L"Not now; the cellar hatch waits.", true},
        {"a found text names the loft by its title", L"A feather, as from the loft.", true},
        {"the title of a place stood on before",
         L"The wine cellar was cold.",
         false,
         true,
         false,
         "data/yard.xml",
         {"data/cellar.xml"}},
        {"a place an open way leads to", L"The hay barn has a thresher.", false},
        {"a place two open ways away", L"Search the sea chest for the log.", false, true, true},
        {"the way there open again later", L"Count the bottles on the cask rack.", false, false},
        {"with the item used at the shut way", L"The iron key opens the way to the wine cellar.",
         false},
        {"with what the shut way's refusal names",
         L"The bolt keeps the cask rack from you: the "
         L"iron key would help.",
         false},
        {"a name inside an item's name", L"The sea chest key is yours now.", false},
        {"a thing two places show", L"Mind the old well.", false},
        {"a thing of that kind, not that one", L"A rusty rope, as for a cask rack.", false},
        {"a thing of that kind with a word before it", L"A tin plate for an old sea chest.", false},
        {"a place named only by a thing shown here", L"The thresher hums.", false, true, false,
         "data/barn.xml"},
        // What opens a shut way whose far side only leads back through the places in reach
        // opens no way toward the place.
        {"a found text names a place beyond with what opens a way back round",
         L"The iron key is needed before the loft.", true},
        {"a refusal names a thing beyond with what opens a way back round",
         L"Nothing here; the sea chest waits, and the iron key.", true, true, false,
         "data/barn.xml"},
        {"with what the refusal under the shut way asks",
         L"Search the wine cellar first: the loft waits.",
         false,
         true,
         false,
         "data/barn.xml",
         {"data/cellar.xml"}},
        // A thing the screen names in its tooltip is that thing, even as one of a kind, until a
        // way shown leads to its place.
        {"a thing the screen names, out of reach, as one of a kind",
         L"Keep the oil for a weather vane.", true},
        {"a thing the screen names, out of reach, after a word",
         L"A brass arrow off an old weather vane.", true, true, false, "data/barn.xml"},
        {"the same, stood on",
         L"Keep the oil for a weather vane.",
         false,
         true,
         true,
         "data/loft.xml",
         {"data/dovecote.xml"}},
        {"a thing the screen names, as one of a kind, its place in sight",
         L"Wax it, as for a sea chest.", false},
        // A text shown now names what opened a way into a place it names, open now.
        {"the item used at the way, the way open", L"The wine cellar below wants the iron key.",
         true, false},
        {"the same, the way shut", L"The wine cellar below wants the iron key.", false},
        {"the same in another sentence", L"The iron key was used. The wine cellar is cool.", false,
         false},
        {"what the refusal under the way asks, the way open",
         L"The loft opens once the wine cellar is searched.", false, false, true, "data/barn.xml"},
    };
    for (const PlaceReachCase& c : cases)
    {
        const auto boards = ReachWorld(c.hatchBolted, c.ladderUp);
        const auto map = PlaceReachCheck::PlacesOf(boards, kReachNames, kReachItems);
        const PlaceReachCheck::Reach reach{
            c.here, c.visited,
            PlaceReachCheck::WaysOf(boards, kReachNames, {{"to_cellar", {L"iron key"}}})};
        auto problems = PlaceReachCheck::Judge(map, reach, c.text);
        for (const std::string& done : PlaceReachCheck::JudgeDone(map, reach, c.text))
            problems.push_back(done);
        EXPECT_EQ(!problems.empty(), c.problem)
            << c.what << (problems.empty() ? "" : ": " + problems.front());
    }
}

} // namespace
