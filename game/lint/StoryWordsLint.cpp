/*
 * Judges each text of the story against a vocabulary and reports the words and word pairs that it
 * cannot account for. AddShownWords gathers what labels, items, zones and list lines offer, beside
 * the function words and the manifest's own list; Dictionary then answers for single words and
 * ThingPairs for two-word names. Texts and shown names are both cut by WordRuns, so they meet in
 * the same lower-case form. Both collections must be full before the first text is judged, since a
 * name added later would come too late for the texts already passed.
 */
#include "game/lint/StoryWordsLint.h"

#include "game/lint/DataLint.h"
#include "game/lint/LevelState.h"
#include "game/lint/LintParts.h"
#include "game/services/XmlNode.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Vorn
{

namespace
{

// Words that never name a thing or a place.
constexpr const wchar_t* kFunctionWords[] = {
    L"a",       L"an",      L"the",     L"this",    L"that",    L"these",  L"those",  L"some",
    L"any",     L"no",      L"not",     L"nor",     L"none",    L"all",    L"each",   L"every",
    L"both",    L"either",  L"neither", L"other",   L"another", L"more",   L"most",   L"much",
    L"many",    L"few",     L"less",    L"only",    L"own",     L"such",   L"same",   L"i",
    L"me",      L"my",      L"mine",    L"you",     L"your",    L"yours",  L"he",     L"him",
    L"his",     L"she",     L"her",     L"hers",    L"it",      L"its",    L"itself", L"we",
    L"us",      L"our",     L"they",    L"them",    L"their",   L"who",    L"whom",   L"whose",
    L"which",   L"what",    L"where",   L"when",    L"why",     L"how",    L"there",  L"here",
    L"then",    L"than",    L"and",     L"or",      L"but",     L"if",     L"so",     L"as",
    L"because", L"while",   L"until",   L"till",    L"once",    L"since",  L"though", L"yet",
    L"still",   L"already", L"now",     L"again",   L"also",    L"too",    L"very",   L"just",
    L"of",      L"in",      L"on",      L"at",      L"to",      L"from",   L"by",     L"with",
    L"without", L"for",     L"into",    L"onto",    L"out",     L"up",     L"down",   L"over",
    L"under",   L"off",     L"about",   L"after",   L"before",  L"behind", L"beside", L"between",
    L"beyond",  L"near",    L"inside",  L"outside", L"through", L"past",   L"round",  L"around",
    L"against", L"along",   L"across",  L"among",   L"away",    L"back",   L"is",     L"are",
    L"was",     L"were",    L"be",      L"been",    L"being",   L"am",     L"has",    L"have",
    L"had",     L"do",      L"does",    L"did",     L"done",    L"will",   L"would",  L"shall",
    L"should",  L"can",     L"cannot",  L"could",   L"may",     L"might",  L"must",   L"let",
    L"one",     L"two",     L"three",   L"four",    L"five",    L"six",    L"seven",  L"eight",
    L"nine",    L"ten",     L"first",   L"second",  L"third",   L"last",   L"next",   L"yes",
    L"s",       L"t",       L"d",       L"ll",      L"re",      L"ve",     L"m",
};

// A word without the ending that makes its plural, its past or its "-ing" form.
std::wstring Stem(const std::wstring& word)
{
    // At least three letters must stay before the ending, so "shed" (four letters, not more than 2
    // + 2) is kept whole while "sheds" becomes "shed".
    const auto ends = [&](const wchar_t* ending)
    {
        const std::wstring e = ending;
        return word.size() > e.size() + 2 && word.compare(word.size() - e.size(), e.size(), e) == 0;
    };
    // The longer endings go first: "berries" also ends in "es" and would otherwise be cut to
    // "berri" instead of turned into "berry".
    if (ends(L"ies") || ends(L"ied"))
        return word.substr(0, word.size() - 3) + L"y";
    if (ends(L"ing"))
        return word.substr(0, word.size() - 3);
    // An "e" that belongs to the word goes with the ending, so "gates" gives "gat";
    // Dictionary::Holds makes up for it by trying the stem with an "e" put back.
    if (ends(L"ed") || ends(L"es"))
        return word.substr(0, word.size() - 2);
    // A double "s" is part of the word itself: "glass" stays as it is.
    if (ends(L"s") && !ends(L"ss"))
        return word.substr(0, word.size() - 1);
    return word;
}

// Compares letter for letter, so the word must already be in lower case, as WordRuns gives it.
bool IsFunctionWord(const std::wstring& word)
{
    return std::any_of(std::begin(kFunctionWords), std::end(kFunctionWords),
                       [&](const wchar_t* w) { return word == w; });
}

// The text's words in lower case, in runs that no mark but a blank parts: runs of letters, a
// format's "%s" left out.
std::vector<std::vector<std::wstring>> WordRuns(const std::wstring& text)
{
    // Starts with one run so that back() is valid from the first word on. The last run returned is
    // always empty, for an empty text too, so callers must cope with a run of no words.
    std::vector<std::vector<std::wstring>> runs(1);
    std::wstring word;
    for (size_t i = 0; i <= text.size(); ++i)
    {
        // One step past the end reads as a full stop, which closes the last word and its run
        // without a second copy of that code after the loop.
        const wchar_t c = i < text.size() ? text[i] : L'.';
        // The sign and the character after it are skipped without closing the run: "back %s door"
        // still puts "back" next to "door". A "%" at the very end of the text falls through and
        // counts as a mark.
        if (c == L'%' && i + 1 < text.size())
        {
            ++i;
            continue;
        }
        if (std::iswalpha(static_cast<wint_t>(c)))
        {
            word += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
            continue;
        }
        if (!word.empty())
            runs.back().push_back(word);
        word.clear();
        // Digits, hyphens, apostrophes and line breaks part runs as well as full stops do.
        // "door's" gives the runs "door" and "s", and such loose endings pass because
        // kFunctionWords holds them. A second mark in a row opens no further run.
        if (c != L' ' && !runs.back().empty())
            runs.emplace_back();
    }
    return runs;
}

// Loses the borders between runs, which is enough for judging single words; whoever looks at
// neighbouring words must use WordRuns, or the end of one sentence would pair with the start of
// the next.
std::vector<std::wstring> WordsOf(const std::wstring& text)
{
    std::vector<std::wstring> words;
    for (const std::vector<std::wstring>& run : WordRuns(text))
        words.insert(words.end(), run.begin(), run.end());
    return words;
}

bool IsPronoun(const std::wstring& word)
{
    static const wchar_t* const kPronouns[] = {L"it", L"they", L"he", L"she", L"them", L"you"};
    return std::any_of(std::begin(kPronouns), std::end(kPronouns),
                       [&](const wchar_t* w) { return word == w; });
}

// The longest name, in words that are no function words, read as a thing's name.
constexpr size_t kLongestName = 3;

// The two-word names of things the screens show ("back door"): which words qualify a thing,
// which words a name ends with, and the pairs.
class ThingPairs
{
public:
    void Add(const std::wstring& name)
    {
        for (const std::vector<std::wstring>& run : WordRuns(name))
        {
            // A run that speaks of a thing ("it needs feed") is no name.
            if (std::any_of(run.begin(), run.end(), IsPronoun))
                continue;
            std::vector<std::wstring> words;
            std::copy_if(run.begin(), run.end(), std::back_inserter(words),
                         [](const std::wstring& w) { return !IsFunctionWord(w); });
            // One word makes no pair, and more than three read as a sentence rather than a name.
            // "back door key" passes with three: its head is "key", its qualifiers are "back" and
            // "door", its pairs "back door" and "door key".
            if (words.size() < 2 || words.size() > kLongestName)
                continue;
            heads.insert(words.back());
            for (size_t i = 0; i + 1 < words.size(); ++i)
            {
                qualifiers.insert(words[i]);
                pairs.insert(words[i] + L" " + words[i + 1]);
            }
        }
    }
    void Add(const std::string& name) { Add(Platform::Utf8ToWide(name)); }
    // Allows the pair without making its words a qualifier or a head, so a listed pair never
    // causes new reports. The entry is kept as written and matches only as two lower-case words
    // with one blank between them.
    void AddPair(const std::string& pair) { pairs.insert(Platform::Utf8ToWide(pair)); }
    // The pairs of the text that read as a thing's name no screen shows: a word that qualifies
    // things before a word that ends names ("rear door" beside "rear yard" and "back door").
    std::vector<std::wstring> Unknown(const std::wstring& text) const
    {
        // Words are compared as they stand, endings included: where only "door" ends a name, "rear
        // doors" is not judged. Pairs are sought within a run, so a comma or full stop between two
        // words keeps them apart.
        std::vector<std::wstring> unknown;
        for (const std::vector<std::wstring>& run : WordRuns(text))
            for (size_t i = 0; i + 1 < run.size(); ++i)
                if (qualifiers.count(run[i]) && heads.count(run[i + 1]) &&
                    !IsFunctionWord(run[i]) && !pairs.count(run[i] + L" " + run[i + 1]))
                    unknown.push_back(run[i] + L" " + run[i + 1]);
        return unknown;
    }

private:
    std::set<std::wstring> qualifiers, heads, pairs;
};

// A set of words that forgives endings: each word goes in whole and as its stem, and a question is
// tried in both forms.
class Dictionary
{
public:
    void Add(const std::wstring& text)
    {
        for (const std::wstring& word : WordsOf(text))
        {
            words.insert(word);
            words.insert(Stem(word));
        }
    }
    void Add(const std::string& text) { Add(Platform::Utf8ToWide(text)); }
    bool Holds(const std::wstring& word) const
    {
        // With "gate" in the set, "gates" has the stem "gat", which is not found, but "gat" + "e"
        // is. With "closing" in the set, "closed" is found through the stem "clos" they share.
        const std::wstring stem = Stem(word);
        return words.count(word) || words.count(stem) || words.count(stem + L"e");
    }

private:
    std::set<std::wstring> words;
};

// The words the screens show: labels and titles on pictures, zones' tooltips, items' names and
// find-list lines; and the names of things among them.
void AddShownWords(DataLint& lint, Dictionary& shown, ThingPairs& names)
{
    const LintManifest& manifest = lint.GetManifest();
    for (const LintManifest::Label& label : manifest.labels)
        if (!label.frameNumber)
        {
            shown.Add(label.text);
            names.Add(label.text);
        }
    for (const LintManifest::Item& item : manifest.items)
    {
        shown.Add(item.called);
        names.Add(item.called);
    }
    // A zone's name counts only for the pairs: its words are not added to the shown ones, so a
    // word that stands nowhere else is still reported.
    for (const LintManifest::Level& level : manifest.levels)
        for (const LintManifest::Zone& zone : level.zones)
            names.Add(zone.called);
    // Tooltips give words but no names, and so do the list lines below: two words side by side in
    // them do not make a known pair.
    for (const auto& [level, zone] : LevelState::AllZones(lint))
        shown.Add(zone.text);
    LintParts::ForEachPartElement(
        lint, "xo_objects",
        [&](const LintManifest::Level&, const XmlNode& element)
        {
            // A list line, and an item's label in the bar (its found text is a story text).
            const char* shownText = element.name == "Object"      ? "text"
                                    : element.name == "FoundItem" ? "item_text"
                                                                  : nullptr;
            // The attribute holds a text's number, not the text, hence the lookup; elements of
            // other kinds, or without the attribute, are passed over.
            if (const XmlAttribute* id = shownText ? element.FindAttribute(shownText) : nullptr)
                shown.Add(lint.Texts().Lookup(std::atoi(id->value.c_str())));
        });
}

} // namespace

void StoryWordsLint::WordsAreShownOrListed(DataLint& lint)
{
    const LintManifest& manifest = lint.GetManifest();
    if (manifest.words.empty())
        return;
    Dictionary allowed;
    ThingPairs names;
    // Function words go into the same dictionary, so the loop over the texts needs no separate
    // test for them.
    for (const wchar_t* word : kFunctionWords)
        allowed.Add(std::wstring(word));
    // A blank in the entry tells a pair from a word. The words of a listed pair are not allowed by
    // it one by one: each must also be shown or listed alone.
    for (const std::string& entry : manifest.words)
        if (entry.find(' ') == std::string::npos)
            allowed.Add(entry);
        else
            names.AddPair(entry);
    AddShownWords(lint, allowed, names);
    for (const auto& [id, text] : lint.Texts().All())
    {
        std::vector<std::wstring> unknown;
        for (const std::wstring& word : WordsOf(text))
            if (!allowed.Holds(word))
                unknown.push_back(word);
        const std::vector<std::wstring> pairs = names.Unknown(text);
        unknown.insert(unknown.end(), pairs.begin(), pairs.end());
        // Sorting brings repeats together for unique to drop, so a word used three times in a text
        // is named once, and single words and pairs share one alphabetical list.
        std::sort(unknown.begin(), unknown.end());
        unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
        if (unknown.empty())
            continue;
        std::string list;
        for (const std::wstring& word : unknown)
            list += (list.empty() ? "\"" : ", \"") + Platform::WideToUtf8(word) + "\"";
        // One failure for each text, with everything unknown in it, so that the text can be put
        // right in one go.
        lint.Fail(
            "text " + std::to_string(id) + " \"" + Platform::WideToUtf8(text) +
            "\" uses words that no screen shows and the story's word list does not hold: " + list);
    }
}

} // namespace Vorn
