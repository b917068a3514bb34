/*
 * Follows a running game and judges the texts it shows the player against the story state in the
 * user profile and the scenario's manifest. What can be worked out from the manifest alone is
 * built once as StoryFacts, which several watches may share. Each look takes in the texts, items
 * and notes of the moment, hands them to the separate checks, and keeps the zones and messages it
 * saw, because the next look judges by comparing with them. With leads on, item uses are also
 * followed from before the step until the game answers. The problems found stay in the checks
 * until they are gathered into one list.
 */
#include "TextStatesWatched.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/lint/LintPicture.h"
#include "game/lint/ThingNames.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelType.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace VornTest
{

namespace
{

// The scenario's manifest, read once for every watch of a run, with the lint's look-ups.
Vorn::LintManifest ManifestOf(const Scenario& scenario)
{
    // EXPECT_TRUE marks the test as failed but lets it run on, so the return below still has to
    // cope with a manifest that is null.
    EXPECT_TRUE(scenario.Manifest()) << scenario.ManifestProblem();
    // The empty manifest lets the constructors that start from this value finish: their loops over
    // levels and items then simply run zero times.
    return scenario.Manifest() ? Vorn::LintManifest{*scenario.Manifest()} : Vorn::LintManifest{};
}

std::wstring WatchedWide(const std::string& text)
{
    return Vorn::Platform::Utf8ToWide(text);
}

// The facts that hold once each note's ask is done, by note id.
std::map<int, std::vector<std::string>> NoteAsks(const Vorn::LintManifest& manifest)
{
    std::map<int, std::vector<std::string>> asks;
    for (const auto& state : manifest.textStates)
    {
        // Facts are split at white space, so a done of "disabled:gate enabled:door" gives two
        // entries. Entries with the same id add to one list, and an entry with an empty done
        // creates no key.
        std::istringstream facts(state.done);
        for (std::string fact; facts >> fact;)
            asks[state.id].push_back(fact);
    }
    return asks;
}

// What texts call each zone, by zone name in the manifest's own case. Zones without such words are
// left out, and if two levels have a zone of the same name, emplace keeps the first.
std::map<std::string, std::wstring> ZonesCalled(const Vorn::LintManifest& manifest)
{
    std::map<std::string, std::wstring> called;
    for (const auto& level : manifest.levels)
        for (const auto& zone : level.zones)
            if (!zone.called.empty())
                called.emplace(zone.name, WatchedWide(zone.called));
    return called;
}

// A location's title on the screen, by lower-case path.
std::map<std::string, std::wstring> PlaceTitles(const StoryBoards& boards)
{
    std::map<std::string, std::wstring> titles;
    for (const auto& [path, title] : boards.Titles())
        titles.emplace(path, WatchedWide(title));
    return titles;
}

// A location's title as texts name it (its head, before a comma or a colon), by lower-case path.
std::map<std::string, std::wstring> PlacesCalled(const StoryBoards& boards)
{
    std::map<std::string, std::wstring> places = PlaceTitles(boards);
    // "The Mill, upper floor" becomes "The Mill". Without a comma or colon find_first_of gives
    // npos, and substr then keeps the whole title.
    for (auto& [path, title] : places)
        title = title.substr(0, title.find_first_of(L",:"));
    return places;
}

SentPlaceCheck::Names SentPlaceNames(const Vorn::LintManifest& manifest, const StoryBoards& boards)
{
    // The list of things starts empty because it is filled below from the other two maps, so these
    // have to be complete first.
    SentPlaceCheck::Names names{ZonesCalled(manifest), PlacesCalled(boards), {}};
    for (const auto& item : manifest.items)
        names.things.push_back(WatchedWide(item.called));
    for (const auto& [zone, called] : names.zones)
        names.things.push_back(called);
    for (const auto& [path, place] : names.places)
        names.things.push_back(place);
    return names;
}

// The words drawn on the pictures of each location, on the screen, by lower-case path.
std::map<std::string, std::vector<ThingWordsCheck::Label>>
ShownLabels(const Vorn::LintManifest& manifest)
{
    std::map<std::string, std::vector<ThingWordsCheck::Label>> shown;
    // A label's place is relative to its picture, so the object's position is added: an object at
    // 100, 40 with a label at 12, 5 gives 112, 45. A picture placed twice yields its labels twice.
    for (const auto& level : manifest.levels)
        for (const auto& object : level.objects)
            for (const auto* label :
                 manifest.LabelsOf(Vorn::LintPicture::WithoutExtension(object.picture)))
                shown[Vorn::LowerCaseCp1251(level.path)].push_back(
                    {WatchedWide(label->text), object.x + label->x, object.y + label->y,
                     label->width, label->height});
    return shown;
}

ThingWordsCheck ThingWords(const Vorn::LintManifest& manifest, const StoryBoards& boards)
{
    std::vector<std::pair<std::wstring, std::wstring>> items;
    // An item with no place to be found at has nothing to compare with the titles and labels, so
    // it is left out.
    for (const auto& item : manifest.items)
        if (!item.foundAt.empty())
            items.emplace_back(WatchedWide(item.called), WatchedWide(item.foundAt));
    auto labels = ShownLabels(manifest);
    // This has to come before the return, which moves the labels away.
    auto shared = ThingWordsCheck::SharedPlaces(items, PlaceTitles(boards), labels);
    return ThingWordsCheck(ZonesCalled(manifest), std::move(labels), std::move(shared));
}

// Turns the manifest's item-to-zones lists round: for each zone name, what the items used there
// are called. A zone no item is used at has no key.
std::map<std::string, std::vector<std::wstring>> UsedAt(const Vorn::LintManifest& manifest)
{
    std::map<std::string, std::vector<std::wstring>> usedAt;
    for (const auto& item : manifest.items)
        for (const std::string& zone : item.usedAt)
            usedAt[zone].push_back(WatchedWide(item.called));
    return usedAt;
}

// Everything of the reach PlaceReachCheck reads, written out.
std::string Written(const PlaceReachCheck::Reach& reach)
{
    // The text serves as a key: reaches with equal text get the same number, and verdicts are
    // remembered under that number. A field that the judging reads but this leaves out would let
    // one reach take over the verdict of another.
    std::string written = reach.here + "\n";
    for (const std::string& level : reach.visited)
        written += level + "\t";
    for (const PlaceReachCheck::Way& way : reach.ways)
    {
        written += "\n" + way.from + "\t" + way.to + (way.open ? "\topen" : "\tshut") +
                   (way.shown ? "\tshown" : "\thidden");
        for (const std::wstring& opener : way.openers)
            written += "\t" + Vorn::Platform::WideToUtf8(opener);
        // The word keeps the two lists apart. Otherwise an opener "key" with a used "rope" would
        // read the same as two openers "key" and "rope".
        written += "\tused";
        for (const std::wstring& item : way.used)
            written += "\t" + Vorn::Platform::WideToUtf8(item);
    }
    return written;
}

PlaceReachCheck::Map PlacesOf(const Vorn::LintManifest& manifest, const StoryBoards& boards,
                              const SentPlaceCheck::Names& names)
{
    std::vector<std::wstring> items;
    for (const auto& item : manifest.items)
        items.push_back(WatchedWide(item.called));
    // The boards are taken for a freshly made profile, not the player's, so the map does not
    // depend on how far the run has come.
    return PlaceReachCheck::PlacesOf(boards.In(Vorn::UserProfile(L"", false)), names, items);
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. The
// manifest has to be declared first, then boards, and placeNames before places, since each is
// built from those before it.
StoryFacts::StoryFacts(const Scenario& scenario, const Vorn::CGameApp& app)
    : manifest(ManifestOf(scenario)), boards(manifest, app),
      placeNames(SentPlaceNames(manifest, boards)), thingWords(ThingWords(manifest, boards)),
      places(PlacesOf(manifest, boards, placeNames)), usedAt(UsedAt(manifest))
{
}

// Builds facts of its own for this one watch; the constructor below takes facts that other watches
// may hold too.
TextStatesWatched::TextStatesWatched(GameDriver& driver, Scenario& scenario, bool leads,
                                     Looks looks)
    : TextStatesWatched(driver, scenario,
                        std::make_shared<const StoryFacts>(scenario, driver.App()), leads, looks)
{
}

// The members read this->facts and not the parameter, which is empty once it has been moved from.
// That also requires facts to be declared ahead of the members built from it.
TextStatesWatched::TextStatesWatched(GameDriver& driver, Scenario& scenario,
                                     std::shared_ptr<const StoryFacts> facts, bool leads,
                                     Looks looks)
    : driver(driver), facts(std::move(facts)), manifest(this->facts->manifest),
      check(manifest, driver.App(), this->facts->boards.Titles()), lead(manifest),
      notes(NoteAsks(manifest)), placeNames(this->facts->placeNames), sentPlaces(placeNames),
      thingWords(this->facts->thingWords), boards(this->facts->boards),
      shownTexts(manifest, driver.App(), boards), placeReach(this->facts->places)
{
    const bool afterSteps = looks == Looks::AfterEachStep;
    // Looks come either from the frame observer or from finished steps, not from both.
    if (!afterSteps)
        driver.SetFrameObserver([this](bool) { Look(); });
    if (leads || afterSteps)
        scenario.SetStepObserver(
            [this, leads, afterSteps](const Vorn::XmlNode& step, bool done)
            {
                // The lead goes first: its wait compares the shown messages with those of the last
                // look, and the look after it then takes in whatever the wait brought up.
                if (leads)
                    Step(step, done);
                if (afterSteps && done)
                    Look();
            });
    // Set only when leading, so Look can use it as a switch for waysBack. The other pointer is
    // always set, because the destructor needs it in either case.
    this->scenario = leads ? &scenario : nullptr;
    observed = &scenario;
}

TextStatesWatched::~TextStatesWatched()
{
    // Both observers capture this object, so they are taken off before it goes. The driver and the
    // scenario therefore have to outlive the watch.
    driver.SetFrameObserver(nullptr);
    observed->SetStepObserver(nullptr);
}

// Problems are grouped by check, not by the time they were found. Whatever lead and waysBack hold
// is not part of the list.
std::vector<std::string> TextStatesWatched::Problems() const
{
    std::vector<std::string> all = check.Problems();
    for (const auto* more : {&notes.Problems(), &sentPlaces.Problems(), &thingWords.Problems(),
                             &shownTexts.Problems(), &placeReach.Problems()})
        all.insert(all.end(), more->begin(), more->end());
    return all;
}

// Takes over what was read, held and visited before this watch began, so that the checks do not
// treat a continued story as a new one.
void TextStatesWatched::Recall(const Memory& memory)
{
    for (const std::wstring& text : memory.read)
    {
        // The memory does not say where a text was shown, so each gets the flag that Look sets for
        // the found-item dialog.
        lead.Read(text, true);
        read.insert(text);
    }
    for (const std::string& item : memory.held)
    {
        lead.Held(item);
        everHeld.insert(item);
    }
    // Look adds paths in lower case, and they are compared as they stand, so the remembered levels
    // have to be in lower case too.
    stoodOn.insert(memory.levels.begin(), memory.levels.end());
    check.Recall(memory.held, memory.levels);
    shownTexts.Recall(memory.held, memory.levels);
}

void TextStatesWatched::Look()
{
    const GameProbe& probe = driver.Probe();
    // These first looks need no profile; everything after the null check below does.
    check.Look(probe);
    if (scenario)
        waysBack.Look(probe);
    const Vorn::UserProfile* profile = probe.ActiveProfile();
    if (!profile)
        return;
    // everHeld only grows, so an item that was used up still counts as found when a note is
    // judged.
    for (const auto& item : profile->Items())
    {
        lead.Held(item->name);
        everHeld.insert(item->name);
    }
    // Source and text together identify a message, so the same words from two sources count as two
    // messages.
    std::set<std::pair<std::string, std::wstring>> shown;
    std::vector<std::wstring> appeared; // messages judged in the state they appear in
    std::vector<std::pair<std::string, std::wstring>> appearedFrom; // and where they show
    for (const auto& text : probe.ShownTexts())
        if (text.message)
        {
            shown.emplace(text.source, text.text);
            lead.Read(text.text, text.source == kFoundItemDialog);
            read.insert(text.text);
            // A message that stays open over ten looks is judged in the first one only. One that
            // closes and comes back counts as new, because the set of the last look is replaced
            // below, not added to.
            if (!messages.count({text.source, text.text}))
            {
                appeared.push_back(text.text);
                appearedFrom.emplace_back(text.source, text.text);
                answered = true;
            }
        }
    messages = std::move(shown);
    std::vector<int> noteIds;
    for (const auto& note : profile->GetCpcNotes())
    {
        noteIds.push_back(note.noteId);
        lead.Read(driver.App().GetText(note.noteId));
        read.insert(driver.App().GetText(note.noteId));
    }
    // The ids alone are passed, with a way to ask whether a fact holds in this profile; the facts
    // belonging to each id were given to the check at construction.
    notes.Look(noteIds, [profile](const std::string& fact) { return Holds(*profile, fact); });
    shownTexts.Look(probe, *profile);
    // This runs before the location is added to stoodOn and before lastLevel moves on, so it still
    // sees both as the previous look left them.
    JudgePlacesNamed(probe, *profile, noteIds, appearedFrom);
    // Boards of this kind are the locations the player stands on. Any other board is treated as
    // opened from the last location, whose zones stay remembered meanwhile.
    if (probe.BoardKind() == Vorn::LevelTypeText(Vorn::LevelType::Xo))
    {
        stoodOn.insert(Vorn::LowerCaseCp1251(probe.LevelPath()));
        LookAtLocations(probe, *profile, noteIds, appeared);
    }
    else
        LookAtOpened(probe);
}

void TextStatesWatched::LookAtOpened(const GameProbe& probe)
{
    const std::string level = Vorn::LowerCaseCp1251(probe.LevelPath());
    if (level == openedJudged)
        return;
    // Noted before the search, so a board without an opener is not searched for again on every
    // look. Standing on a location clears it, and a reopened board is judged anew.
    openedJudged = level;
    // The first zone of the last location that leads here, ignoring case. A board none of those
    // zones leads to is not judged.
    const auto opener =
        std::find_if(lastZones.begin(), lastZones.end(),
                     [&](const GameProbe::Zone& zone) {
                         return !zone.target.empty() && Vorn::LowerCaseCp1251(zone.target) == level;
                     });
    if (opener == lastZones.end())
        return;
    std::vector<ThingWordsCheck::Label> shown;
    // Unlike the labels built from the manifest, these come from the live board, so hidden objects
    // add no words.
    for (const GameProbe::BoardObject& object : probe.BoardObjects())
        if (object.visible)
            for (const auto* label :
                 manifest.LabelsOf(Vorn::LintPicture::WithoutExtension(object.picture)))
                shown.push_back({WatchedWide(label->text), object.x + label->x, object.y + label->y,
                                 label->width, label->height});
    const auto* item = manifest.FindItem(opener->wants);
    thingWords.LookAtOpened(probe.LevelPath(), *opener, shown,
                            item ? WatchedWide(item->called) : std::wstring());
}

void TextStatesWatched::JudgePlacesNamed(
    const GameProbe& probe, const Vorn::UserProfile& profile, const std::vector<int>& noteIds,
    const std::vector<std::pair<std::string, std::wstring>>& appeared)
{
    // Where the player stands: the location, or the one a close-up was opened from.
    const bool onLocation = probe.BoardKind() == Vorn::LevelTypeText(Vorn::LevelType::Xo);
    // Before the first location lastLevel is empty, and then nothing is judged at all.
    const std::string here = Vorn::LowerCaseCp1251(onLocation ? probe.LevelPath() : lastLevel);
    // Arriving at b after only a gives "b 1"; stoodOn gains b later in that look, so the next one
    // gives "b 2" and the reach is built again with b among the visited.
    std::string state = here + " " + std::to_string(stoodOn.size());
    // Sizes stand in for contents here: a change is what alters the location or one of these
    // counts.
    for (const size_t count :
         {profile.DisabledZones().size(), profile.EnabledZones().size(),
          profile.UnlockedZones().size(), profile.LockedZones().size(), noteIds.size()})
        state += " " + std::to_string(count);
    const bool changed = state != placesState;
    if (here.empty() || (!changed && appeared.empty()))
        return;
    if (changed)
    {
        // Building all boards and ways is left to looks where the state changed; a message in an
        // unchanged state uses the stored reach.
        const std::vector<SentPlaceCheck::Board> now = boards.In(profile);
        reach = {here, EverVisited(profile, now),
                 PlaceReachCheck::WaysOf(now, placeNames, facts->usedAt)};
        // The size is read before the insertion, so with three reaches known a new one gets number
        // 3, while a known text keeps its old number.
        reachNumber = facts->reaches.emplace(Written(reach), facts->reaches.size()).first->second;
        placesState = state;
    }
    // A comic's line is a person's speech, not the game's word to the player. A message that
    // comes as the state changes answers that change: the step it speaks of was just done.
    for (const auto& [source, text] : appeared)
        if (source != ShownTextsCheck::kComicLine)
            JudgePlaces(source, text, changed);
    if (!changed)
        return;
    // The last id is taken as the newest note. It is passed as kept, so it is not held to what has
    // already been done.
    if (!noteIds.empty())
        JudgePlaces("the newest note " + std::to_string(noteIds.back()),
                    driver.App().GetText(noteIds.back()), true);
    if (onLocation)
        for (const auto& shown : probe.ShownTexts())
            if (!shown.message && shown.source.rfind("the locked text", 0) == 0)
                JudgePlaces(shown.source + " on " + here, shown.text);
}

void TextStatesWatched::JudgePlaces(const std::string& source, const std::wstring& text, bool kept)
{
    // The verdict depends on exactly these three values. The source only labels a report, so the
    // same text from elsewhere can reuse the result.
    std::tuple<size_t, bool, std::wstring> judged{reachNumber, kept, text};
    if (facts->placesClear.count(judged))
        return;
    // Only clear verdicts are remembered, and in the shared facts, so another watch can skip them
    // too. A text with a problem goes to placeReach each time, so every watch reports it for
    // itself. For kept texts the second test is not run.
    if (PlaceReachCheck::Judge(facts->places, reach, text).empty() &&
        (kept || PlaceReachCheck::JudgeDone(facts->places, reach, text).empty()))
        facts->placesClear.insert(std::move(judged));
    else
        placeReach.Look(source, text, reach, kept);
}

std::set<std::string>
TextStatesWatched::EverVisited(const Vorn::UserProfile& profile,
                               const std::vector<SentPlaceCheck::Board>& now) const
{
    // Before this watch: where the save has finds taken or zones switched off, and where a way
    // the story switched off led (it does so once the way was used).
    std::set<std::string> visited = stoodOn;
    for (const Vorn::PlacedObjectRecord& taken : profile.DeletedObjects())
        visited.insert(Vorn::LowerCaseCp1251(taken.level));
    // Switched-off zones are known by name only, so each board with a zone of that name counts as
    // visited, along with the place that zone leads to.
    const auto& off = profile.DisabledZones();
    for (const SentPlaceCheck::Board& board : now)
        for (const GameProbe::Zone& zone : board.zones)
            if (std::find(off.begin(), off.end(), zone.name) != off.end())
            {
                visited.insert(Vorn::LowerCaseCp1251(board.level));
                if (!zone.target.empty())
                    visited.insert(Vorn::LowerCaseCp1251(zone.target));
            }
    return visited;
}

bool TextStatesWatched::Holds(const Vorn::UserProfile& profile, const std::string& fact)
{
    std::string problem; // an unknown fact is TextStateCheck's to report
    return TextStateCheck::Holds(profile, fact, problem);
}

void TextStatesWatched::LookAtLocations(const GameProbe& probe, const Vorn::UserProfile& profile,
                                        const std::vector<int>& noteIds,
                                        const std::vector<std::wstring>& appeared)
{
    const std::vector<GameProbe::Zone> zones = probe.Zones();
    const std::string level = probe.LevelPath();
    // A message answers what the player did: it is judged with the zones as they were before.
    const SentPlaceCheck::Board before{level, level == lastLevel ? lastZones : zones, true};
    // If a click removes the zone "door" and brings up a message about the door, the message is
    // judged while "door" is still among the zones.
    std::vector<SentPlaceCheck::Sent> sending;
    for (const std::wstring& message : appeared)
    {
        SentPlaceCheck::Sent& sent =
            sending.emplace_back(SentPlaceCheck::ByMessage(placeNames, before, message));
        // A name of an item in hand speaks of the item ("The lantern burns").
        for (const auto& item : manifest.items)
            if (profile.HasItem(item.name))
                sent.names.erase(WatchedWide(item.called));
    }
    if (!sending.empty())
        sentPlaces.Look(before, sending);
    // Refusals are judged with the present zones, unlike the messages above, since they belong to
    // zones that are on the board now.
    const SentPlaceCheck::Board now{level, zones, true};
    if (const auto refusals = SentPlaceCheck::OpenRefusals(placeNames, now); !refusals.empty())
        sentPlaces.Look(now, refusals);
    // Moved on only after the messages were judged with the old zones. Close-ups opened from here
    // later rely on both values.
    lastLevel = level;
    lastZones = zones;
    openedJudged.clear();
    JudgeNewestNote(now, profile, noteIds);
    // Texts are only ever added to read, so its size changes exactly when something new was read.
    // The words are judged again then, or on another location.
    if (const std::string seen = level + " " + std::to_string(read.size()); seen != wordsJudged)
    {
        thingWords.Look(level, zones, read);
        wordsJudged = seen;
    }
}

void TextStatesWatched::JudgeNewestNote(const SentPlaceCheck::Board& here,
                                        const Vorn::UserProfile& profile,
                                        const std::vector<int>& noteIds)
{
    // Clearing the state means a later note, or this one if it asks again, is judged from the
    // start.
    if (noteIds.empty() || !StillAsks(noteIds.back(), profile))
    {
        noteState.clear();
        return;
    }
    // Judged again on each location it is read on, and on every location as the story changes.
    std::string state = std::to_string(noteIds.back());
    // everHeld counts as well, because finding an item takes its place out of what the note sends
    // the player to.
    for (const size_t count :
         {profile.DisabledZones().size(), profile.EnabledZones().size(),
          profile.UnlockedZones().size(), profile.LockedZones().size(), everHeld.size()})
        state += " " + std::to_string(count);
    // Walking from a to b with the story unchanged judges the note on b alone. When a zone is
    // unlocked, it is judged here and then on all other boards.
    if (state == noteState && here.level == noteLevel)
        return;
    const SentPlaceCheck::Sent sent = NoteSends(noteIds.back(), profile);
    sentPlaces.Look(here, {sent});
    // The present location is skipped because it was just judged with its live zones.
    if (state != noteState)
        for (const SentPlaceCheck::Board& board : boards.In(profile))
            if (Vorn::LowerCaseCp1251(board.level) != Vorn::LowerCaseCp1251(here.level))
                sentPlaces.Look(board, {sent});
    noteState = state;
    noteLevel = here.level;
}

SentPlaceCheck::Sent TextStatesWatched::NoteSends(int note, const Vorn::UserProfile& profile) const
{
    SentPlaceCheck::Sent sent{driver.App().GetText(note), {}, {}};
    for (const auto& state : manifest.textStates)
        if (state.id == note)
        {
            // Facts with these three prefixes name a zone the note sends the player to; other
            // facts are passed over. In "unlocked:gate" the colon is at 8, so the zone is "gate".
            // The prefix test guarantees that a colon was found.
            std::istringstream facts(state.done);
            for (std::string fact; facts >> fact;)
                if (const size_t colon = fact.find(':'); fact.rfind("disabled:", 0) == 0 ||
                                                         fact.rfind("enabled:", 0) == 0 ||
                                                         fact.rfind("unlocked:", 0) == 0)
                    sent.zones.insert(fact.substr(colon + 1));
        }
    // A finding place counts only when the note names both the item and that place, and the item
    // was not held at any time.
    for (const auto& item : manifest.items)
        if (!item.foundAt.empty() && !everHeld.count(item.name) && !profile.HasItem(item.name) &&
            Vorn::ThingNames::Names(sent.text, WatchedWide(item.called)) &&
            Vorn::ThingNames::Names(sent.text, WatchedWide(item.foundAt)))
            sent.names.insert(WatchedWide(item.foundAt));
    return sent;
}

// The facts are alternatives: with two of them, either one holding ends the ask. The first entry
// with the note's id decides, and a note without an entry or without facts asks nothing.
bool TextStatesWatched::StillAsks(int note, const Vorn::UserProfile& profile) const
{
    for (const auto& state : manifest.textStates)
        if (state.id == note)
        {
            std::istringstream facts(state.done);
            std::string fact;
            while (facts >> fact)
                if (Holds(profile, fact))
                    return false;
            return !state.done.empty();
        }
    return false;
}

// Called twice for each step, before and after it is carried out, so that an item use can be
// compared with the state it started from.
void TextStatesWatched::Step(const Vorn::XmlNode& step, bool done)
{
    const std::string kind = step.AttributeValue("do");
    // A use_item step may leave out its zone, and then means the zone clicked last.
    if (kind == "click_zone" && done)
        lastZone = step.AttributeValue("name");
    if (kind != "use_item")
        return;
    const std::string item = step.AttributeValue("item");
    const std::string zone = step.AttributeValue("zone", lastZone);
    if (!done)
    {
        // GivenBack later compares with these two snapshots, so they have to be taken before the
        // item is used.
        lead.BeforeUse(item, zone);
        answered = false;
        dialogsBefore = driver.Probe().OpenDialogIds();
        itemsBefore = Items();
        return;
    }
    // Looks made only after steps see no message come and go within this wait: it watches too.
    driver.UpdateUntil([&] { return (answered = answered || NewMessage()) || !GivenBack(item); },
                       kAnswerUpdates);
    // The wait ends on a new message or once the item no longer counts as given back, and
    // otherwise runs out after kAnswerUpdates. GivenBack is asked again to report the state at its
    // end.
    lead.AfterUse(item, zone, answered, GivenBack(item));
}

// Compares with the messages of the last look without changing them, so the next look still finds
// the message new and judges it.
bool TextStatesWatched::NewMessage() const
{
    for (const auto& text : driver.Probe().ShownTexts())
        if (text.message && !messages.count({text.source, text.text}))
            return true;
    return false;
}

// Without an active profile the set is empty, which makes GivenBack false for any item.
std::set<std::string> TextStatesWatched::Items() const
{
    std::set<std::string> names;
    if (const Vorn::UserProfile* profile = driver.Probe().ActiveProfile())
        for (const auto& held : profile->Items())
            names.insert(held->name);
    return names;
}

bool TextStatesWatched::GivenBack(const std::string& item) const
{
    const std::vector<int> dialogs = driver.Probe().OpenDialogIds();
    // Only dialogs that were not open before count: from 3 to 3 and 7 something opened, while from
    // 3 to none nothing did.
    const bool opened = std::any_of(
        dialogs.begin(), dialogs.end(),
        [this](int id) { return !std::count(dialogsBefore.begin(), dialogsBefore.end(), id); });
    const std::set<std::string> items = Items();
    // The item had no effect if the player holds the same set as before, this item included, and
    // no dialog came up.
    return items == itemsBefore && items.count(item) && !opened;
}

} // namespace VornTest
