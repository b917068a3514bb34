/*
 * Decides whether a text names a thing by turning both into one plain form, lower-case words with
 * a single blank around each, and searching one in the other. Words makes and keeps that form, and
 * the other tests rest on it: the blanks at both ends make a match cover whole words. NamesItem
 * tries the full name first and falls back on the head noun when no other name could be meant by
 * it. A text without words becomes a lone blank, which the tests must rule out because it is found
 * in everything.
 */
#include "game/lint/ThingNames.h"

#include "framework/core/Strings.h"
#include "platform/system/TextEncoding.h"

#include <algorithm>
#include <cwctype>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace Vorn
{

namespace
{

// The opening blank lets back() be read at once and is all that remains of a text without letters
// or digits. "Door, locked!" becomes " door locked ".
std::wstring MakeWords(const std::wstring& text)
{
    std::wstring words = L" ";
    for (const wchar_t c : LowerCaseCp1251W(text))
    {
        const bool letter = std::iswalnum(static_cast<wint_t>(c)) != 0;
        if (letter)
            words += c;
        else if (words.back() != L' ')
            words += L' ';
    }
    if (words.back() != L' ')
        words += L' ';
    return words;
}

// The checks ask for the words of the same few thousand texts and names over and over.
constexpr size_t kWordsKept = 1 << 16;

} // namespace

// An item without a name keeps its place in the list as an empty string, which Names never finds.
std::vector<std::wstring> ThingNames::ItemNames(const LintManifest& manifest)
{
    std::vector<std::wstring> names;
    for (const LintManifest::Item& item : manifest.items)
        names.push_back(Platform::Utf8ToWide(item.called));
    return names;
}

std::vector<std::wstring> ThingNames::WordList(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wistringstream in(Words(text));
    for (std::wstring word; in >> word;)
        words.push_back(word);
    return words;
}

const std::wstring& ThingNames::Words(const std::wstring& text)
{
    // When the kept words are many, they make way for new ones: those handed out last stay
    // until the next time (a map moved keeps its elements where they are).
    thread_local std::unordered_map<std::wstring, std::wstring> known, before;
    if (const auto found = known.find(text); found != known.end())
        return found->second;
    // Callers such as Names hold one result while asking for another, and this second call may be
    // the one that fills the store. Moving the elements to "before" keeps the first reference
    // good; clearing them here would leave it dangling. Nothing is looked up in "before", so an
    // older text is worked out again. Each thread has its own store, so no lock is needed.
    if (known.size() >= kWordsKept)
    {
        before = std::move(known);
        known.clear();
    }
    return known.emplace(text, MakeWords(text)).first->second;
}

std::vector<std::wstring> ThingNames::Clauses(const std::wstring& text)
{
    std::vector<std::wstring> clauses;
    std::wstring clause;
    int depth = 0;
    // Drops a clause without words, such as those between the dots of "...".
    const auto end = [&]
    {
        if (Words(clause) != L" ")
            clauses.push_back(clause);
        clause.clear();
    };
    for (const wchar_t c : text)
    {
        // Marks inside brackets do not split: "Open it (now!). Go" gives "Open it (now!)" and "
        // Go". The mark that splits is dropped, while case and blanks stay as written.
        depth += c == L'(' ? 1 : c == L')' ? -1 : 0;
        if (depth <= 0 && std::wstring_view(L".!?;:").find(c) != std::wstring_view::npos)
            end();
        else
            clause += c;
    }
    // Takes in what follows the last mark, or the whole text if it has none.
    end();
    return clauses;
}

bool ThingNames::Names(const std::wstring& text, const std::wstring& name)
{
    const std::wstring& wanted = Words(name);
    return wanted != L" " && Words(text).find(wanted) != std::wstring::npos;
}

bool ThingNames::EndsWithName(const std::wstring& text, const std::wstring& name)
{
    const std::wstring& wanted = Words(name);
    return wanted != L" " && Words(text).ends_with(wanted);
}

namespace
{

constexpr size_t kShortestSharedWord = 4;
// The words before a head noun that make it name a thing ("the key", "his pills").
constexpr const wchar_t* kOwners[] = {L"the", L"his", L"her", L"its", L"your", L"their"};

std::set<std::wstring> LongWords(const std::wstring& text)
{
    std::set<std::wstring> words;
    std::wistringstream in(ThingNames::Words(text));
    // Length is measured before the "s" is cut, so "keys" counts and is kept as "key", while "key"
    // itself is too short. "glass" becomes "glas", which does no harm as both sides are cut alike.
    for (std::wstring word; in >> word;)
        if (word.size() >= kShortestSharedWord)
            words.insert(word.back() == L's' ? word.substr(0, word.size() - 1) : word);
    return words;
}

} // namespace

bool ThingNames::ShareAWord(const std::wstring& a, const std::wstring& b)
{
    const std::set<std::wstring> first = LongWords(a);
    for (const std::wstring& word : LongWords(b))
        if (first.count(word))
            return true;
    return false;
}

std::wstring ThingNames::HeadNoun(const std::wstring& name)
{
    std::wstring words = Words(name);
    if (words.find(L' ', 1) + 1 == words.size())
        return L""; // one word
    // What follows a joint only describes the thing: " pieces of a photo " is cut to " pieces ".
    // The joint's first blank is kept because the steps below count on a closing one.
    for (const wchar_t* joint : {L" of ", L" with ", L" from ", L" for "})
        if (const size_t at = words.find(joint); at != std::wstring::npos)
            words = words.substr(0, at + 1);
    // Searches from before the closing blank: in " back door key " the blank at 10 is found, so
    // the three letters from 11, "key", are returned.
    const size_t start = words.rfind(L' ', words.size() - 2) + 1;
    return words.substr(start, words.size() - 1 - start);
}

bool ThingNames::NamesHeadNoun(const std::wstring& words, const std::wstring& head)
{
    if (head.empty())
        return false;
    // The form brings its own blanks, so " the" + " key " matches "the key" but not "the keys" or
    // "the rusty key".
    const std::wstring& form = Words(head);
    return std::any_of(
               std::begin(kOwners), std::end(kOwners),
               [&](const wchar_t* owner)
               { return words.find(L" " + std::wstring(owner) + form) != std::wstring::npos; }) ||
           words.rfind(form, 0) == 0;
}

bool ThingNames::NamesItem(const std::wstring& text, const std::wstring& name,
                           const std::vector<std::wstring>& others)
{
    if (Names(text, name))
        return true;
    const std::wstring head = HeadNoun(name);
    // The list may hold the item itself, which Same passes over. With "barn key" beside "back door
    // key", "the key" names neither. EndsWithName also catches a plain "key", whose own head noun
    // is empty.
    const bool shared = std::any_of(
        others.begin(), others.end(),
        [&](const std::wstring& other)
        { return !Same(other, name) && (HeadNoun(other) == head || EndsWithName(other, head)); });
    return !shared && NamesHeadNoun(Words(text), head);
}

bool ThingNames::Same(const std::wstring& a, const std::wstring& b)
{
    return Words(a) == Words(b);
}

} // namespace Vorn
