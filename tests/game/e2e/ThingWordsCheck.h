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
// finds that owner there too.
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
    ThingWordsCheck(std::map<std::string, std::wstring> called,
                    std::map<std::string, std::vector<Label>> labels)
        : called(std::move(called)), labels(std::move(labels))
    {
    }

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
    std::map<std::string, std::wstring> called;
    std::map<std::string, std::vector<Label>> labels;
    std::vector<std::string> problems;
    std::set<std::string> reported;
};

} // namespace VornTest
