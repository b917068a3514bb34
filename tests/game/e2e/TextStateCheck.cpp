/*
 * Judges each look at a running game against tables built once from the manifest, and collects as
 * text the places where words and story state disagree. The constructor turns items, zones, text
 * spans and note facts into lookups. Look() then runs the checks in a fixed order: shown texts,
 * inventory labels, newly added notes and, on a location board, open zones and the newest note.
 * State carried between looks (items ever held, locations visited, zones seen open, notes counted)
 * lets later looks tell a used item from one never taken. Findings pass through Report(), which
 * keeps one copy of each.
 */
#include "TextStateCheck.h"

#include "ClauseCheck.h"
#include "StoryBoards.h"

#include "framework/core/Strings.h"
#include "game/app/CGameApp.h"
#include "game/boards/location/CXoBoard.h"
#include "game/lint/PlaceNames.h"
#include "game/lint/ThingNames.h"
#include "game/story/InventoryItemRecord.h"
#include "game/story/LevelType.h"
#include "game/story/UserProfile.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace VornTest
{

namespace
{

// A flag fact without a value holds when GetFlag returns anything other than this text.
constexpr const char* kNoFlag = "no_flag";

std::string Quoted(const std::wstring& text)
{
    return "\"" + Vorn::Platform::WideToUtf8(text) + "\"";
}

// A title as it names a place: its head, before a comma or a colon ("Stable" of "Stable, inside").
std::wstring PlaceOf(const std::string& title)
{
    return Vorn::Platform::Utf8ToWide(Vorn::PlaceNames::Head(title));
}

} // namespace

// Takes the place names from the manifest's own story boards; the other constructor lets a caller
// supply them.
TextStateCheck::TextStateCheck(const Vorn::DataManifest& manifest, const Vorn::CGameApp& app)
    : TextStateCheck(manifest, app, StoryBoards::TitlesOf(manifest))
{
}

// Copies what it needs out of the manifest but keeps only a reference to the app, which must
// outlive this object. The app's texts must be readable already, because the spans are keyed by
// their words here.
TextStateCheck::TextStateCheck(const Vorn::DataManifest& manifest, const Vorn::CGameApp& app,
                               const std::map<std::string, std::string>& titles)
    : app(app)
{
    // Items without a name in the texts are left out of all four tables. usedItems, foundAt and
    // usedAtZones therefore share the same keys, and looking up foundAt[name] while walking
    // usedItems never adds an entry.
    for (const Vorn::DataManifest::Item& item : manifest.items)
        if (!item.called.empty())
        {
            usedItems[item.name] = Vorn::Platform::Utf8ToWide(item.called);
            foundAt[item.name] = Vorn::Platform::Utf8ToWide(item.foundAt);
            usedAtZones[item.name] = item.usedAt;
            itemNames.push_back(usedItems[item.name]);
        }
    for (const Vorn::DataManifest::Level& level : manifest.levels)
        for (const Vorn::DataManifest::Zone& zone : level.zones)
            if (!zone.called.empty())
            {
                // The path is lowered so that it can be compared with hereLevel. If a zone name
                // occurs twice, emplace keeps the first, while zoneNames receives both names.
                zonesCalled.emplace(zone.name, ZoneAt{Vorn::Platform::Utf8ToWide(zone.called),
                                                      Vorn::LowerCaseCp1251(level.path)});
                zoneNames.push_back(Vorn::Platform::Utf8ToWide(zone.called));
            }
    for (const Vorn::DataManifest::TextState& state : manifest.textStates)
    {
        // Facts are separated by white space: "note:4 item:rope" yields two. An empty list creates
        // no entry at all, which is how CheckNewestNote recognises a note that declares nothing.
        std::istringstream asks(state.done);
        for (std::string fact; asks >> fact;)
            noteAsks[state.id].push_back(fact);
        // A shown text is matched by its words and not by an id, so the words are the key and the
        // id is kept for the report.
        spans[app.GetText(state.id)] = {state.id, state.since, state.until};
    }
    for (const auto& [path, title] : titles)
        places[path] = PlaceOf(title);
}

// Only adds to what is known. Called before the first Look(), the recalled items also enter
// heldAsNewestCame, so they count as taken before the newest note came. The levels must be in
// lower case, since they are compared with the keys of places.
void TextStateCheck::Recall(const std::set<std::string>& held, const std::set<std::string>& levels)
{
    everHeld.insert(held.begin(), held.end());
    visited.insert(levels.begin(), levels.end());
}

bool TextStateCheck::Holds(const Vorn::UserProfile& profile, const std::string& fact,
                           std::string& problem)
{
    // Splits at the first colon: "flag:door=open" gives kind "flag" and name "door=open". Without
    // a colon the whole fact becomes the kind and the name stays empty.
    const size_t colon = fact.find(':');
    const std::string kind = fact.substr(0, colon);
    const std::string name = colon == std::string::npos ? "" : fact.substr(colon + 1);
    if (kind == "note")
    {
        const int id = std::atoi(name.c_str());
        const auto& notes = profile.GetCpcNotes();
        return std::any_of(notes.begin(), notes.end(),
                           [&](const auto& n) { return n.noteId == id; });
    }
    if (kind == "flag")
    {
        // "flag:door=open" compares the value of "door" with "open", while "flag:door" accepts any
        // value but kNoFlag.
        const size_t equals = name.find('=');
        if (equals == std::string::npos)
            return profile.GetFlag(name) != kNoFlag;
        return profile.GetFlag(name.substr(0, equals)) == name.substr(equals + 1);
    }
    if (kind == "item")
        return profile.HasItem(name);
    if (kind == "disabled" || kind == "enabled" || kind == "unlocked")
    {
        const auto& zones = kind == "disabled"  ? profile.DisabledZones()
                            : kind == "enabled" ? profile.EnabledZones()
                                                : profile.UnlockedZones();
        return std::find(zones.begin(), zones.end(), name) != zones.end();
    }
    if (kind == "at")
        return Vorn::LowerCaseCp1251(profile.GetCurrentLevel()) == Vorn::LowerCaseCp1251(name);
    // The problem is written only here, so a caller that passes in an empty string can tell a fact
    // that does not hold from one that cannot be judged.
    problem = "the story fact \"" + fact +
              "\" is of no known kind (note, flag, item, disabled, enabled, unlocked, at)";
    return false;
}

void TextStateCheck::Look(const GameProbe& probe)
{
    // Without a profile there is no story state to compare with. The remembered messages and note
    // count stay as they were.
    const Vorn::UserProfile* profile = probe.ActiveProfile();
    if (!profile)
        return;
    const std::string level = probe.LevelPath();
    std::set<std::pair<std::string, std::wstring>> shownMessages;
    for (const GameProbe::ShownText& shown : probe.ShownTexts())
    {
        if (shown.message)
        {
            // A message is read in the state it appears in; it may outlast that state a while.
            const std::pair<std::string, std::wstring> key(shown.source, shown.text);
            // The key is recorded before the early continue, so a message that stays up remains
            // known at the next look. One that vanishes for a look and returns is judged afresh.
            shownMessages.insert(key);
            if (messages.count(key))
                continue;
        }
        if (const auto span = spans.find(shown.text); span != spans.end())
            CheckSpan(span->second, shown.source, level, *profile);
    }
    messages = std::move(shownMessages);
    CheckInventoryLabels(*profile);
    // Must run before NoteOpenZones, so that a new note is compared only with zones seen open at
    // earlier looks, and before CheckNewestNote, which relies on the everHeld and heldAsNewestCame
    // it updates.
    CheckNewNotes(*profile);
    if (probe.BoardKind() == Vorn::LevelTypeText(Vorn::LevelType::Xo))
    {
        // The current location is set and added to visited before the newest note is judged.
        // CheckNamesSomethingToDo tells a place stood on now from one already left by comparing
        // with hereLevel.
        hereLevel = Vorn::LowerCaseCp1251(level);
        const auto place = places.find(hereLevel);
        here = place == places.end() ? L"" : place->second;
        visited.insert(hereLevel);
        NoteOpenZones(probe, *profile);
        CheckNewestNote(*profile);
    }
}

std::string TextStateCheck::Note(int id) const
{
    return "note " + std::to_string(id) + " " + Quoted(app.GetText(id));
}

void TextStateCheck::CheckNewestNote(const Vorn::UserProfile& profile)
{
    const auto& notes = profile.GetCpcNotes();
    if (notes.empty())
        return;
    // Notes are taken to be in the order they came, so the last is the newest; CheckNewNotes
    // relies on the same order.
    const int id = notes.back().noteId;
    const auto asks = noteAsks.find(id);
    if (asks == noteAsks.end())
    {
        Report("the newest " + Note(id) + " declares no fact for what it asks (done)");
        return;
    }
    for (const std::string& fact : asks->second)
    {
        // A fresh string for each fact, so that an unknown kind in one is not reported again for
        // the next. These facts are tested at every look, unlike the name checks below.
        std::string problem;
        if (Holds(profile, fact, problem))
            Report("the newest " + Note(id) + " asks for what is done: " + fact);
        if (!problem.empty())
            Report(problem);
    }
    // Judged again only when the note, the place or what is held changes.
    const std::string judged = std::to_string(id) + " " + Vorn::Platform::WideToUtf8(here) + " " +
                               std::to_string(visited.size()) + " " +
                               std::to_string(profile.Items().size()) + " " +
                               std::to_string(everHeld.size()) + " " +
                               std::to_string(profile.DisabledZones().size()) + " " + hereLevel;
    // The key holds counts in place of contents. visited and everHeld only grow, so each addition
    // to them changes the key and has the note judged again.
    if (judged != namesJudged)
    {
        CheckNamesSomethingToDo(id, profile);
        CheckListsWhatIsTaken(id, profile);
        CheckSendsToFetchTaken(id, profile);
        CheckExplainsWhatIsOpen(id, profile);
        CheckHedgesWhatIsHeld(id, profile);
    }
    namesJudged = judged;
}

// Both halves matter: an item never held is still to be found, and one in the inventory is still
// to be used.
bool TextStateCheck::Used(const std::string& item, const Vorn::UserProfile& profile) const
{
    return everHeld.count(item) && !profile.HasItem(item);
}

void TextStateCheck::CheckNamesSomethingToDo(int noteId, const Vorn::UserProfile& profile)
{
    const std::wstring text = app.GetText(noteId);
    bool names = false;
    for (const auto& [name, called] : usedItems)
        if (Vorn::ThingNames::Names(text, called))
        {
            // One item not yet used is enough to give the note a purpose, so the whole check ends
            // here without a report.
            if (!Used(name, profile))
                return;
            names = true;
        }
    // A place name several locations share ("Shed" of "Shed, outside" and "Shed, inside") is
    // left once each of them is.
    for (const auto& [path, place] : places)
        if (Vorn::ThingNames::Names(text, place))
        {
            // A location never visited, or the one stood on now, still counts as something to do.
            if (!visited.count(path) || path == hereLevel)
                return;
            names = true;
        }
    // A note that names no known item or place leaves this false and is not reported.
    if (names)
        Report("the newest " + Note(noteId) +
               " names nothing still to do: each item it names is used, each place it names left");
}

std::vector<std::wstring> TextStateCheck::ListedTaken(const std::wstring& note,
                                                      const std::vector<ItemAt>& items)
{
    // The list: after "if not taken yet:" to the end of its sentence.
    const std::wstring head = std::wstring(Vorn::ThingNames::kNotTakenYet) + L":";
    const size_t at = note.find(head);
    if (at == std::wstring::npos)
        return {};
    // The list ends at the first full stop. If there is none, find returns npos and the oversized
    // count makes substr run to the end of the note.
    const size_t from = at + head.size();
    const std::wstring list = note.substr(from, note.find(L'.', from) - from);
    std::vector<std::wstring> listed;
    bool held = false; // the one item listed is in hand
    // An item belongs to the list only if both its name and its place occur there.
    for (const ItemAt& item : items)
        if (!item.place.empty() && Vorn::ThingNames::Names(list, item.called) &&
            Vorn::ThingNames::Names(list, item.place))
        {
            // One listed item not yet taken makes the list useful, so the result is empty whatever
            // the others are.
            if (!item.taken)
                return {};
            listed.push_back(item.called);
            held = item.held;
        }
    // Two taken items are returned even if both are used up. A single one is returned only while
    // in hand, which is the one case where the value of held decides.
    return listed.size() > 1 || held ? listed : std::vector<std::wstring>{};
}

void TextStateCheck::CheckListsWhatIsTaken(int noteId, const Vorn::UserProfile& profile)
{
    std::vector<ItemAt> items;
    for (const auto& [name, called] : usedItems)
        items.push_back({called, foundAt[name], everHeld.count(name) || profile.HasItem(name),
                         profile.HasItem(name)});
    const std::vector<std::wstring> listed = ListedTaken(app.GetText(noteId), items);
    if (listed.empty())
        return;
    std::string names;
    for (const std::wstring& called : listed)
        names += (names.empty() ? "" : ", ") + Vorn::Platform::WideToUtf8(called);
    Report("the newest " + Note(noteId) + " lists where items lie \"if not taken yet\", each of " +
           "them taken already: " + names);
}

void TextStateCheck::CheckNewNotes(const Vorn::UserProfile& profile)
{
    const auto& notes = profile.GetCpcNotes();
    // The notes there at the first look came before it; only those added since are judged.
    const size_t first = notesLooked ? std::min(notesCounted, notes.size()) : notes.size();
    // If the list has shrunk from 5 notes to 3, first is 3 and nothing is judged.
    for (size_t i = first; i < notes.size(); ++i)
    {
        const Vorn::CpcNoteRecord& added = notes[i];
        const auto asks = noteAsks.find(added.noteId);
        // A note with no declared facts gets an empty list here; that lack is reported by
        // CheckNewestNote.
        for (const std::string& fact :
             asks == noteAsks.end() ? std::vector<std::string>{} : asks->second)
        {
            std::string problem;
            if (Holds(profile, fact, problem))
                Report(Note(added.noteId) + " comes asking for what is done: " + fact);
            // "disabled:" has nine characters, so "disabled:gate" gives "gate". Other kinds of
            // fact give an empty name.
            const std::string zone = fact.rfind("disabled:", 0) == 0 ? fact.substr(9) : "";
            if (const auto open = openedZones.find(zone); open != openedZones.end())
                Report(Note(added.noteId) + " asks for " + fact + ", which a player could do " +
                       "before the note came: the zone was open on " + open->second);
        }
        CheckUsedItemsNamed(added.noteId, profile);
    }
    // Has to come before the copy into heldAsNewestCame, so that an item first seen in the same
    // look as the note counts as taken before it. CheckUsedItemsNamed has judged such items
    // already, and CheckSendsToFetchTaken is left with the later ones.
    for (const auto& item : profile.Items())
        everHeld.insert(item->name);
    // Items taken before the newest note came are judged as it appears.
    if (!notesLooked || notesCounted != notes.size())
        heldAsNewestCame = everHeld;
    // Set last, because the tests above need the values from the previous look.
    notesLooked = true;
    notesCounted = notes.size();
}

void TextStateCheck::CheckUsedItemsNamed(int noteId, const Vorn::UserProfile& profile)
{
    const std::wstring text = app.GetText(noteId);
    for (const auto& [name, called] : usedItems)
    {
        // The three tests cover separate states: used, held now, and never taken. An item
        // therefore causes at most one report for each note.
        if (Used(name, profile) && Vorn::ThingNames::NamesItem(text, called, itemNames))
            Report(Note(noteId) + " appears when the " + Vorn::Platform::WideToUtf8(called) +
                   " it names is already used");
        if (profile.HasItem(name) && SendsToFetch(text, called, foundAt[name], itemNames))
            Report(Note(noteId) + " appears when the " + Vorn::Platform::WideToUtf8(called) +
                   " is held, but " + AsIfToFetch(called, foundAt[name]));
        if (!everHeld.count(name) && !profile.HasItem(name) &&
            Vorn::ThingNames::Names(text, called + L" found"))
            Report(Note(noteId) + " appears before the " + Vorn::Platform::WideToUtf8(called) +
                   " is taken, but speaks of it as found");
    }
}

// All the tests apply to one clause at a time, so an item named in one clause and its place in
// another do not count as a request to fetch. An item with no known place never does.
bool TextStateCheck::SendsToFetch(const std::wstring& text, const std::wstring& called,
                                  const std::wstring& place,
                                  const std::vector<std::wstring>& others)
{
    // "if not taken yet" covers the clause it stands in only.
    const auto clauses = Vorn::ThingNames::Clauses(text);
    return !place.empty() &&
           std::any_of(clauses.begin(), clauses.end(),
                       [&](const std::wstring& clause)
                       {
                           return Vorn::ThingNames::NamesItem(clause, called, others) &&
                                  Vorn::ThingNames::Names(clause, place) &&
                                  !Vorn::ThingNames::Names(clause, called + L" found") &&
                                  !ClauseCheck::NamesByOrigin(clause, called, place) &&
                                  !Vorn::ThingNames::Names(clause, Vorn::ThingNames::kNotTakenYet);
                       });
}

std::string TextStateCheck::AsIfToFetch(const std::wstring& called, const std::wstring& place)
{
    const std::string item = Vorn::Platform::WideToUtf8(called);
    return "names where it lies (" + Vorn::Platform::WideToUtf8(place) +
           ") as if it were still to fetch, neither as the " + item +
           " found there nor \"if not taken yet\"";
}

// Suppose a note comes while the rope is still lying in the stall, and the rope is taken later: it
// is missing from heldAsNewestCame, so a note that still sends the player there is reported. The
// wording differs between "held" and "used", so each stage can give its own report.
void TextStateCheck::CheckSendsToFetchTaken(int noteId, const Vorn::UserProfile& profile)
{
    const std::wstring text = app.GetText(noteId);
    for (const auto& [name, called] : usedItems)
        if ((everHeld.count(name) || profile.HasItem(name)) && !heldAsNewestCame.count(name) &&
            SendsToFetch(text, called, foundAt[name], itemNames))
            Report("the newest " + Note(noteId) + " stays while the " +
                   Vorn::Platform::WideToUtf8(called) + " is " +
                   (profile.HasItem(name) ? "held" : "used") + ", but " +
                   AsIfToFetch(called, foundAt[name]));
}

void TextStateCheck::CheckHedgesWhatIsHeld(int noteId, const Vorn::UserProfile& profile)
{
    // The item may be named anywhere in the note, but its place must stand in the hedged clause
    // itself. Items already used are not considered.
    const std::wstring text = app.GetText(noteId);
    // The hedge speaks of an item named in the note where its clause names the item's place
    // ("the stall holds one, if not taken yet").
    for (const std::wstring& clause : Vorn::ThingNames::Clauses(text))
        if (Vorn::ThingNames::Names(clause, Vorn::ThingNames::kNotTakenYet))
            for (const auto& [name, called] : usedItems)
                if (profile.HasItem(name) && Vorn::ThingNames::NamesItem(text, called, itemNames) &&
                    Vorn::ThingNames::Names(clause, foundAt[name]))
                    Report("the newest " + Note(noteId) + " says \"" +
                           Vorn::Platform::WideToUtf8(Vorn::ThingNames::kNotTakenYet) +
                           "\" of the " + Vorn::Platform::WideToUtf8(called) +
                           ", which is in the item bar");
}

void TextStateCheck::CheckExplainsWhatIsOpen(int noteId, const Vorn::UserProfile& profile)
{
    const std::wstring text = app.GetText(noteId);
    // A zone switched off is taken as one whose use is done. A zone on the current location is
    // passed over, as are zones without a name in the texts.
    const auto& opened = profile.DisabledZones();
    for (const auto& [name, zones] : usedAtZones)
        for (const std::string& zone : zones)
            if (const auto at = zonesCalled.find(zone);
                at != zonesCalled.end() && at->second.level != hereLevel &&
                std::find(opened.begin(), opened.end(), zone) != opened.end() &&
                Vorn::ThingNames::Names(text, usedItems[name]) &&
                Vorn::ThingNames::NamesItem(text, at->second.called, zoneNames))
                Report("the newest " + Note(noteId) + " tells how the " +
                       Vorn::Platform::WideToUtf8(usedItems[name]) + " is used at the " +
                       Vorn::Platform::WideToUtf8(at->second.called) + ", done already");
}

void TextStateCheck::NoteOpenZones(const GameProbe& probe, const Vorn::UserProfile& profile)
{
    // A zone that opens a dialog of its own, or takes an item the player lacks, may refuse.
    const std::vector<std::string> dialogs = Vorn::CXoBoard::DialogZones();
    // An empty wants means the zone needs no item. emplace keeps the level where the zone was
    // first seen open, and entries are never removed, so a zone that closes later still counts.
    for (const GameProbe::Zone& zone : probe.Zones())
        if (zone.enabled && !zone.locked &&
            std::find(dialogs.begin(), dialogs.end(), zone.name) == dialogs.end() &&
            (zone.wants.empty() || profile.HasItem(zone.wants)))
            openedZones.emplace(zone.name, probe.LevelPath());
}

void TextStateCheck::CheckSpan(const Span& span, const std::string& source,
                               const std::string& level, const Vorn::UserProfile& profile)
{
    std::string problem;
    // Builds the message only when a report is made, since this runs for each tied text shown.
    const auto state = [&](const char* when, const std::string& fact)
    {
        return source + " on " + level + " shows text " + std::to_string(span.id) + " " +
               Quoted(app.GetText(span.id)) + ", written " + when + " " + fact;
    };
    // Holds also returns false for an unknown kind, so problem must be empty before the text is
    // called too early. The order of the operands matters, because Holds fills problem. With since
    // "note:4" and until "note:9", the text is right only while note 4 is present and note 9 is
    // not.
    if (!span.since.empty() && !Holds(profile, span.since, problem) && problem.empty())
        Report(state("for the story since", span.since));
    // No such guard is needed here, because an unknown kind returns false and cannot look like a
    // fact that holds.
    if (!span.until.empty() && Holds(profile, span.until, problem))
        Report(state("for the story before", span.until));
    if (!problem.empty())
        Report(problem);
}

void TextStateCheck::CheckInventoryLabels(const Vorn::UserProfile& profile)
{
    // An item with an empty label is skipped, as it has no words to compare.
    for (const auto& item : profile.Items())
        if (!item->text.empty() && item->text != app.GetText(item->textId))
            Report("the inventory label of " + item->name + " is " + Quoted(item->text) +
                   ", not the text of its text id " + std::to_string(item->textId) + " " +
                   Quoted(app.GetText(item->textId)) + " that it shows once read from save.dat");
}

void TextStateCheck::Report(const std::string& problem)
{
    // The same fault is usually found again at each look. The set lets only its first wording
    // through, and the vector keeps the order of discovery. Two reports that differ in any
    // character count as separate problems.
    if (reported.insert(problem).second)
        problems.push_back(problem);
}

} // namespace VornTest
