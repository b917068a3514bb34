/*
 * Builds a chapter's full end state from its start state and a list of changes. Each fact is
 * reduced to text keys: one for its name, to find what it replaces, and one for its whole content,
 * to find repeats and facts to remove. The working lists hold pointers into the two source
 * elements, and copies are made only when the result is put together. Problems are added to the
 * error list and the work goes on, so a state is returned even then; the caller must look at the
 * errors.
 */
#include "tools/datagen/ProfileChanges.h"

#include <tinyxml.h>

#include <algorithm>
#include <sstream>

namespace DataGen
{

namespace
{

struct Field
{
    const char* attribute;
    const char* fallback;
};

// What names a fact of each kind (a second fact of that name replaces it) and what else it
// holds, with the values the save fixture writes for missing attributes.
struct FactKind
{
    const char* kind;
    std::vector<Field> name;
    std::vector<Field> value;
};

// Kinds without value fields are known by name alone, so a second such fact counts as a repeat and
// never as a replacement. The zone row must keep "list" as its first value field, since Name reads
// it from there.
const FactKind kKinds[] = {
    {"flag", {{"name", "empty"}}, {{"value", "empty"}}},
    {"item", {{"name", "empty"}}, {}},
    {"zone", {{"name", "empty"}}, {{"list", "unlocked"}}},
    {"locked", {{"zone", "empty_zone"}}, {{"text", "0"}}},
    {"note", {{"id", "0"}}, {{"key", "empty"}}},
    {"added", {{"level", "empty"}, {"image", "empty"}, {"pos", "0 0"}, {"layer", "254"}}, {}},
    {"deleted", {{"level", "empty"}, {"image", "empty"}, {"pos", "0 0"}, {"layer", "254"}}, {}},
};

constexpr const char* kGone = "gone";

// Gives null for an unknown element. Find uses the result unchecked, so a Facts list may hold only
// known kinds.
const FactKind* KindOf(const TiXmlElement& fact)
{
    for (const FactKind& kind : kKinds)
        if (fact.ValueStr() == kind.kind)
            return &kind;
    return nullptr;
}

// An attribute as compared: its fallback when missing, a position's words single-spaced.
std::string Value(const TiXmlElement& fact, const Field& field)
{
    // An empty attribute counts as missing. " 10   20 " becomes "10 20", so spacing alone does not
    // make two facts differ.
    const char* value = fact.Attribute(field.attribute);
    std::istringstream words(value && *value ? value : field.fallback);
    std::string word;
    std::string joined;
    while (words >> word)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// The kind comes first, so facts of different kinds do not match: a flag named door gives
// "flag|door".
std::string Joined(const TiXmlElement& fact, const std::vector<Field>& fields)
{
    std::string text = fact.ValueStr();
    for (const Field& field : fields)
        text += "|" + Value(fact, field);
    return text;
}

// The fact's name; a zone's also says which of the game's lists it stands in, the disabled
// and enabled lists counting as one (a zone moves between them).
std::string Name(const TiXmlElement& fact, const FactKind& kind)
{
    std::string name = Joined(fact, kind.name);
    if (kind.kind == std::string("zone"))
    {
        // An enabled zone cave and a disabled one both give "zone|cave|disabled", so one replaces
        // the other; an unlocked one gives "zone|cave|unlocked" and stands apart.
        const std::string list = Value(fact, kind.value.front());
        name += "|" + (list == "enabled" ? std::string("disabled") : list);
    }
    return name;
}

// Equal only when kind, name and value all agree; a flag door with value 1 gives
// "flag|doorflag|1".
std::string Whole(const TiXmlElement& fact, const FactKind& kind)
{
    return Joined(fact, kind.name) + Joined(fact, kind.value);
}

std::string Printed(const TiXmlElement& fact)
{
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    fact.Accept(&printer);
    return printer.Str();
}

using Facts = std::vector<const TiXmlElement*>;

// The first of the facts that answers to the key, or end.
Facts::iterator Find(Facts& facts, const std::string& key,
                     std::string (*keyOf)(const TiXmlElement&, const FactKind&))
{
    // The key must come from the same function that is passed as keyOf, or nothing will match.
    return std::find_if(facts.begin(), facts.end(),
                        [&](const TiXmlElement* fact)
                        { return keyOf(*fact, *KindOf(*fact)) == key; });
}

// Matches on the whole fact, so the value must be right too: taking away door=2 when the start
// holds door=1 is an error and removes nothing. An element of unknown kind is reported the same
// way.
void TakeAway(Facts& facts, const TiXmlElement& gone, const std::string& chapter,
              std::vector<std::string>& errors)
{
    for (const TiXmlElement* fact = gone.FirstChildElement(); fact;
         fact = fact->NextSiblingElement())
    {
        const FactKind* kind = KindOf(*fact);
        const auto found = kind ? Find(facts, Whole(*fact, *kind), Whole) : facts.end();
        if (found == facts.end())
            errors.push_back("the end state of " + chapter + " takes away " + Printed(*fact) +
                             ", which its start does not hold");
        else
            facts.erase(found);
    }
}

} // namespace

TiXmlElement ProfileChanges::Compose(const TiXmlElement& start, const TiXmlElement& changes,
                                     const std::string& chapter, std::vector<std::string>& errors)
{
    Facts facts;
    // Children of the start that are no known fact are left out without an error, unlike those
    // among the changes.
    for (const TiXmlElement* fact = start.FirstChildElement(); fact;
         fact = fact->NextSiblingElement())
        if (KindOf(*fact))
            facts.push_back(fact);
    Facts added;
    for (const TiXmlElement* fact = changes.FirstChildElement(); fact;
         fact = fact->NextSiblingElement())
    {
        const FactKind* kind = KindOf(*fact);
        // This test must precede the one for unknown kinds, because "gone" is not in the table.
        // Changes apply in the order written, so a fact taken away earlier may be added again
        // without counting as a repeat.
        if (fact->ValueStr() == kGone)
            TakeAway(facts, *fact, chapter, errors);
        else if (!kind)
            errors.push_back("the end state of " + chapter + " holds " + Printed(*fact) +
                             ", which is no fact of a profile");
        else if (Find(facts, Whole(*fact, *kind), Whole) != facts.end())
            errors.push_back("the end state of " + chapter + " repeats " + Printed(*fact) +
                             ", which its start holds: write only what the chapter changes");
        else
        {
            // Reached only when the whole fact differs. With door=1 at the start and door=2 here,
            // both are named "flag|door", so the old one is dropped.
            const auto replaced = Find(facts, Name(*fact, *kind), Name);
            if (replaced != facts.end())
                facts.erase(replaced);
            added.push_back(fact);
        }
    }
    TiXmlElement state(changes.ValueStr());
    for (const TiXmlAttribute* a = changes.FirstAttribute(); a; a = a->Next())
        state.SetAttribute(a->Name(), a->Value());
    // InsertEndChild stores a clone, so the result does not depend on the start and changes
    // elements afterwards.
    for (const Facts* list : {&facts, &added})
        for (const TiXmlElement* fact : *list)
            state.InsertEndChild(*fact);
    return state;
}

} // namespace DataGen
