#include "ClauseCheck.h"

#include "game/lint/ThingNames.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace VornTest
{

namespace
{

using Vorn::ThingNames;

// Words that put an item away from the player: missing, lying elsewhere, to be fetched.
constexpr const wchar_t* kAway[] = {L"missing",  L"lacks",    L"lacking", L"fetch",   L"look for",
                                    L"lies",     L"lie",      L"lying",   L"deep in", L"comes",
                                    L"may have", L"may hold", L"holds",   L"keeps",   L"bring",
                                    L"find",     L"has no",   L"without"};
// Words that leave something still to do with an item.
constexpr const wchar_t* kToDo[] = {L"need", L"needs", L"would", L"once",  L"must",
                                    L"will", L"later", L"first", L"still", L"set"};
// Words that leave a thing's use still to do.
constexpr const wchar_t* kThingToDo[] = {L"need", L"needs", L"must",    L"still",
                                         L"set",  L"lacks", L"missing", L"has no"};
// Words that put a meeting ahead.
constexpr const wchar_t* kAhead[] = {L"later", L"yet to", L"will meet", L"ahead"};
// How a clause asks something of the player. A question asks by its first word when it wants yes
// or no; a question on who, what or where asks for what it does not name.
constexpr const wchar_t* kYesOrNo[] = {
    L"do",  L"does",  L"did",  L"is",    L"are",    L"was", L"were",  L"has",  L"have", L"had",
    L"can", L"could", L"will", L"would", L"should", L"may", L"might", L"must", L"shall"};
// A condition asks for what it sets.
constexpr const wchar_t* kConditions[] = {L"if", L"once", L"unless", L"until", L"when"};
// A statement asks by saying that something is still to do.
constexpr const wchar_t* kStillToDo[] = {L"need", L"needs",  L"must",    L"still",
                                         L"yet",  L"should", L"have to", L"has to"};
// A statement starts with its subject or a preposition before it; a clause none of whose parts
// (between commas) does is an order.
constexpr const wchar_t* kStatementStarts[] = {
    L"the",     L"a",     L"an",      L"his",    L"her",     L"its",     L"their",  L"your",
    L"my",      L"our",   L"this",    L"that",   L"these",   L"those",   L"you",    L"he",
    L"she",     L"it",    L"they",    L"we",     L"i",       L"someone", L"nobody", L"something",
    L"nothing", L"there", L"here",    L"one",    L"each",    L"every",   L"no",     L"all",
    L"both",    L"from",  L"in",      L"into",   L"inside",  L"on",      L"at",     L"by",
    L"up",      L"down",  L"through", L"with",   L"without", L"beyond",  L"under",  L"over",
    L"behind",  L"past",  L"after",   L"before", L"among",   L"round",   L"across", L"to",
    L"of",      L"off",   L"for",     L"as"};

constexpr const wchar_t* kFound = L"found";

template <size_t N> bool Says(const std::wstring& clause, const wchar_t* const (&words)[N])
{
    return std::any_of(std::begin(words), std::end(words),
                       [&](const wchar_t* word) { return ThingNames::Names(clause, word); });
}

std::string ClauseUtf8(const std::wstring& text)
{
    return Vorn::Platform::WideToUtf8(text);
}

bool NamedByForm(const std::wstring& clause, const ClauseCheck::Name& name)
{
    return std::any_of(name.forms.begin(), name.forms.end(),
                       [&](const std::wstring& form) { return ThingNames::Names(clause, form); });
}

// The clause's words less the longer forms found that hold the form ("lamp" in "lamp shelf" is
// the shelf's).
std::wstring Outside(const std::wstring& clause, const std::wstring& form,
                     const std::vector<std::wstring>& matched)
{
    std::wstring words = ThingNames::Words(clause);
    for (const std::wstring& longer : matched)
        if (ThingNames::Names(longer, form) && !ThingNames::Same(longer, form))
            for (size_t at = words.find(ThingNames::Words(longer)); at != std::wstring::npos;
                 at = words.find(ThingNames::Words(longer)))
                words.replace(at, ThingNames::Words(longer).size(), L" | ");
    return ThingNames::Words(words);
}

// The short form after "the" or an owner's word, or as the clause's first word ("Tank missing").
bool NamedShort(const std::wstring& words, const std::wstring& shortForm)
{
    return ThingNames::NamesHeadNoun(words, shortForm);
}

// A rule on a name: what the clause says of it, or "" when the clause is true of it.
using Rule = std::function<std::string(const std::wstring& clause, const ClauseCheck::Name&)>;

// "no oil can": the clause says it is not there.
bool SaysNone(const std::wstring& clause, const ClauseCheck::Name& name)
{
    return std::any_of(name.forms.begin(), name.forms.end(),
                       [&](const std::wstring& form)
                       { return ThingNames::Names(clause, L"no " + form); });
}

bool AtItsPlace(const std::wstring& clause, const ClauseCheck::Name& name)
{
    return !name.place.empty() && ThingNames::Names(clause, name.place) &&
           !ThingNames::Names(clause, kFound);
}

bool FromItsPlace(const std::wstring& clause, const ClauseCheck::Name& name)
{
    return std::any_of(name.forms.begin(), name.forms.end(),
                       [&](const std::wstring& form)
                       { return ClauseCheck::NamesByOrigin(clause, form, name.place); });
}

// An item used, a thing switched off, a place stood on.
bool StepDone(const ClauseCheck::Name& name)
{
    return name.done || (!name.item && name.stepDone);
}

// Every name the clause speaks of has its step done (each name of a shared short form).
bool AllStepsDone(const std::vector<std::vector<const ClauseCheck::Name*>>& named)
{
    return !named.empty() && std::all_of(named.begin(), named.end(),
                                         [](const auto& group)
                                         {
                                             return std::all_of(group.begin(), group.end(),
                                                                [](const ClauseCheck::Name* name)
                                                                { return StepDone(*name); });
                                         });
}

bool StartsAStatement(const std::wstring& part, const std::vector<ClauseCheck::Name>& names)
{
    const std::vector<std::wstring> words = ThingNames::WordList(part);
    if (words.empty())
        return false;
    const std::wstring start = ThingNames::Words(part);
    return ThingNames::IsOneOf(words.front(), kStatementStarts) ||
           std::any_of(names.begin(), names.end(),
                       [&](const ClauseCheck::Name& name)
                       {
                           return std::any_of(name.forms.begin(), name.forms.end(),
                                              [&](const std::wstring& form) {
                                                  return start.starts_with(ThingNames::Words(form));
                                              });
                       });
}

// Whether the clause asks something of the player, by its form: a question wanting yes or no, a
// condition, an order, or a statement of something still to do. A statement that tells what is
// ("the crate lacks a lid", "the keeper gave you the key") asks nothing.
bool Asks(const std::wstring& clause, bool question, const std::vector<ClauseCheck::Name>& names)
{
    const std::vector<std::wstring> words = ThingNames::WordList(clause);
    if (words.empty())
        return false;
    if (Says(clause, kStillToDo))
        return true;
    if (question)
        return ThingNames::IsOneOf(words.front(), kYesOrNo);
    if (ThingNames::IsOneOf(words.front(), kConditions))
        return true;
    std::wistringstream parts(clause);
    for (std::wstring part; std::getline(parts, part, L',');)
        if (StartsAStatement(part, names))
            return false;
    return true;
}

// A clause of a text, and whether it ends a question.
struct Clause
{
    std::wstring text;
    bool question = false;
};

std::vector<Clause> ClausesAsked(const std::wstring& text)
{
    std::vector<Clause> clauses;
    size_t at = 0;
    for (std::wstring& clause : ThingNames::Clauses(text))
    {
        at = text.find(clause, at);
        const size_t end = at == std::wstring::npos ? text.size() : at + clause.size();
        clauses.push_back({std::move(clause), end < text.size() && text[end] == L'?'});
        at = end;
    }
    return clauses;
}

std::vector<Rule> Rules(ClauseCheck::Held held)
{
    using Held = ClauseCheck::Held;
    // A note's clause that says where an item lies "if not taken yet", or names it by where it
    // comes from, holds whether the item is in the bar or used.
    const auto hedged = [held](const std::wstring& clause, const ClauseCheck::Name& name)
    {
        return (held == Held::Hedged || held == Held::Arriving) &&
               (ThingNames::Names(clause, ThingNames::kNotTakenYet) || FromItsPlace(clause, name));
    };
    return {
        [held, hedged](const std::wstring& clause, const ClauseCheck::Name& name) -> std::string
        {
            // An item named by where it comes from is named truly in the bar too.
            if (held == Held::Unjudged || !name.item || !name.held || hedged(clause, name) ||
                FromItsPlace(clause, name))
                return "";
            return Says(clause, kAway) || SaysNone(clause, name) || AtItsPlace(clause, name)
                       ? "in the bar, as missing or elsewhere"
                       : "";
        },
        [hedged](const std::wstring& clause, const ClauseCheck::Name& name) -> std::string
        {
            if (!name.done || (name.item && (ThingNames::Names(clause, ThingNames::kNotTakenYet) ||
                                             hedged(clause, name))))
                return "";
            const bool toDo =
                name.item ? Says(clause, kAway) || AtItsPlace(clause, name) || Says(clause, kToDo)
                          : Says(clause, kThingToDo);
            return toDo ? (name.item ? "used" : "done") + std::string(", as still to do") : "";
        },
        [](const std::wstring& clause, const ClauseCheck::Name& name) -> std::string {
            return !name.item && name.met && Says(clause, kAhead) ? "met already, as met later"
                                                                  : "";
        },
        [](const std::wstring& clause, const ClauseCheck::Name& name) -> std::string
        {
            return name.item && !name.taken && !name.held && ThingNames::Names(clause, kFound)
                       ? "never taken, as found"
                       : "";
        },
    };
}

} // namespace

bool ClauseCheck::NamesByOrigin(const std::wstring& clause, const std::wstring& item,
                                const std::wstring& place)
{
    return !place.empty() && ThingNames::Names(clause, item + L" from") &&
           ThingNames::Names(clause, place) && !Says(clause, kAway) && !Says(clause, kToDo);
}

std::vector<std::vector<const ClauseCheck::Name*>>
ClauseCheck::Named(const std::wstring& clause, const std::vector<Name>& names)
{
    std::vector<std::vector<const Name*>> named;
    std::vector<std::wstring> matched; // the forms found
    for (const Name& name : names)
        for (const std::wstring& form : name.forms)
            if (ThingNames::Names(clause, form))
                matched.push_back(form);
    for (const Name& name : names)
        if (std::any_of(name.forms.begin(), name.forms.end(),
                        [&](const std::wstring& form)
                        { return ThingNames::Names(Outside(clause, form, matched), form); }))
            named.push_back({&name});
    // A short form speaks of the names that share it, unless one of them is named in full.
    std::vector<std::wstring> shortForms;
    for (const Name& name : names)
        if (NamedShort(Outside(clause, name.shortForm, matched), name.shortForm) &&
            std::find(shortForms.begin(), shortForms.end(), name.shortForm) == shortForms.end())
            shortForms.push_back(name.shortForm);
    for (const std::wstring& shortForm : shortForms)
    {
        std::vector<const Name*> sharing;
        bool inFull = false;
        for (const Name& name : names)
            if (name.shortForm == shortForm)
            {
                sharing.push_back(&name);
                inFull = inFull || NamedByForm(clause, name);
            }
        if (!inFull)
            named.push_back(std::move(sharing));
    }
    return named;
}

std::vector<std::string> ClauseCheck::Judge(const std::wstring& text,
                                            const std::vector<Name>& names, Held held)
{
    std::vector<std::string> found;
    const auto report = [&](const std::wstring& clause, const Name& name, const std::string& says)
    {
        found.push_back("\"" + ClauseUtf8(text) + "\": \"" + ClauseUtf8(clause) + "\" names the " +
                        ClauseUtf8(name.what) + ", " + says);
    };
    const std::vector<Rule> rules = Rules(held);
    for (const Clause& asked : ClausesAsked(text))
    {
        const std::wstring& clause = asked.text;
        const auto named = Named(clause, names);
        // A clause asks for what it names, unless it also names a step ahead: the steps done lead
        // there.
        if (held == Held::Arriving && AllStepsDone(named) && Asks(clause, asked.question, names))
            report(clause, *named.front().front(), "a step done already, as still to take");
        for (const auto& group : named)
            for (const Rule& rule : rules)
            {
                const std::string says = rule(clause, *group.front());
                const bool each =
                    std::all_of(group.begin(), group.end(),
                                [&](const Name* name) { return !rule(clause, *name).empty(); });
                if (!says.empty() && each)
                    report(clause, *group.front(), says);
            }
    }
    return found;
}

std::vector<std::string> ClauseCheck::JudgeRefusal(const std::wstring& text,
                                                   const std::vector<Name>& names,
                                                   const std::vector<const Name*>& openers,
                                                   const std::wstring& shut)
{
    const std::string head =
        "the refusal \"" + ClauseUtf8(text) + "\" of the shut " + ClauseUtf8(shut);
    std::vector<const Name*> live;
    for (const Name* opener : openers)
        if (!opener->done)
            live.push_back(opener);
    const auto named = Named(text, names);
    const auto says = [&](const Name* name)
    {
        return std::any_of(named.begin(), named.end(),
                           [&](const auto& group)
                           { return std::find(group.begin(), group.end(), name) != group.end(); });
    };
    if (!live.empty())
    {
        for (const Name* opener : live)
            if ((says(opener) && (opener->held || opener->place.empty() ||
                                  ThingNames::Names(text, opener->place))) ||
                (!opener->shortForm.empty() && ThingNames::Names(text, opener->shortForm + L"s")))
                return {};
        return {head + " does not name what opens it: the " + ClauseUtf8(live.front()->what) +
                (live.front()->held || live.front()->place.empty()
                     ? ""
                     : " and where it lies (" + ClauseUtf8(live.front()->place) + ")")};
    }
    for (const auto& group : named)
        if (const Name& name = *group.front(); !name.done && (name.item || !name.here))
            return {};
    return {head + " names nothing that opens it (an item, or a thing or place to go to)"};
}

} // namespace VornTest
