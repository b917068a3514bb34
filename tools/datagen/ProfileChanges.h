#pragma once

#include <string>
#include <vector>

class TiXmlElement;

namespace DataGen
{

// A chapter's end state written as what the chapter changes over its start: its facts
// (<flag>, <item>, <zone>, <locked>, <note>, <added>, <deleted>) are added, a fact of the same
// kind and name replaces the start's (a flag's new value, a zone moved between the disabled
// and enabled lists, as the game keeps it in one), and the facts inside <gone> are taken away
// (an item used up, a deleted picture shown again). A change the start already holds, or a
// <gone> fact it does not hold, is an error: each fact stands once.
class ProfileChanges
{
public:
    // The full state: the start's facts in their order less those changed or gone, then the
    // chapter's own in theirs; the attributes are the changes element's.
    static TiXmlElement Compose(const TiXmlElement& start, const TiXmlElement& changes,
                                const std::string& chapter, std::vector<std::string>& errors);
};

} // namespace DataGen
