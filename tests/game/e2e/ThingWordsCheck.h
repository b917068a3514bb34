#pragma once

#include "GameProbe.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace VornTest
{

// The rule that a text names a thing by the words the screen shows for it. A thing the texts
// name (<zone called>) shows that name in the tooltip of one of its zones or in a label of a
// picture under them; and a text read that names it with an owner ("the scientist's computer")
// finds that owner there too. A text that says where an item lies names the place by its title
// on the screen when the title's head is shared ("in the stable" reads as "Stable, inside" where
// the item lies at "Stable, outside"); one that speaks of the item as found there recalls it. A
// board opened by a named zone reads a label in its top rows as its title: it speaks of that thing.
class ThingWordsCheck
{
public:
    // called: a zone's name in the texts, by zone name; labels: the words drawn on the pictures
    // of each level (by lower-case path), with where they lie.
    struct Label
    {
        std::wstring text;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // An item, as the texts call it, lying where a label names it on a place whose title shares
    // its head with another place's title; head: where the item lies, as the texts name it.
    struct SharedPlace
    {
        std::wstring item;
        std::wstring head;
        std::wstring title;
    };
    ThingWordsCheck(std::map<std::string, std::wstring> called,
                    std::map<std::string, std::vector<Label>> labels,
                    std::vector<SharedPlace> shared = {})
        : called(std::move(called)), labels(std::move(labels)), shared(std::move(shared))
    {
    }

    // The items that lie on a place of a shared head, from each item's name and place in the
    // texts, the locations' titles and their labels (both by lower-case path).
    static std::vector<SharedPlace>
    SharedPlaces(const std::vector<std::pair<std::wstring, std::wstring>>& items,
                 const std::map<std::string, std::wstring>& titles,
                 const std::map<std::string, std::vector<Label>>& labels);
    // The board opened by the zone, with the labels on it, and the name of the item the zone
    // takes: a label in its top rows speaks of the thing the zone is called by, its tooltip or
    // that item (shares a word with one of them).
    void LookAtOpened(const std::string& level, const GameProbe::Zone& opener,
                      const std::vector<Label>& shown, const std::wstring& item);
    static std::vector<std::string> JudgeTitle(const std::string& level,
                                               const GameProbe::Zone& opener,
                                               const std::vector<std::wstring>& names,
                                               const std::vector<Label>& shown);
    // The text names where such an item lies by the head alone.
    static std::vector<std::string> JudgePlaces(const std::vector<SharedPlace>& shared,
                                                const std::wstring& text);

    // The board's zones, and the texts the player has read so far.
    void Look(const std::string& level, const std::vector<GameProbe::Zone>& zones,
              const std::set<std::wstring>& read);
    static std::vector<std::string> Judge(const std::map<std::string, std::wstring>& called,
                                          const std::vector<Label>& labels,
                                          const std::string& level,
                                          const std::vector<GameProbe::Zone>& zones,
                                          const std::set<std::wstring>& read);
    const std::vector<std::string>& Problems() const { return problems; }

private:
    void Report(const std::vector<std::string>& found);

    std::map<std::string, std::wstring> called;
    std::map<std::string, std::vector<Label>> labels;
    std::vector<SharedPlace> shared;
    std::set<std::wstring> placesJudged; // the texts judged for the places they name
    std::vector<std::string> problems;
    std::set<std::string> reported;
};

} // namespace VornTest
