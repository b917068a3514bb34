#pragma once

#include "game/lint/LintManifest.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace Vorn
{

// How the texts name a thing: a text names it when its words, letter case and punctuation
// aside, hold the thing's name word for word ("The cowshed door is locked." names "cowshed
// door", not "cowshed doors" nor "shed").
class ThingNames
{
public:
    // The text's words in lower case, each with one space before and after. Worked out once
    // and kept: the reference holds at least until 64 Ki other texts have been asked for.
    static const std::wstring& Words(const std::wstring& text);
    // The text's words (Words) one by one.
    static std::vector<std::wstring> WordList(const std::wstring& text);
    // Whether the word is one of the list's.
    template <size_t N>
    static bool IsOneOf(const std::wstring& word, const wchar_t* const (&words)[N])
    {
        return std::any_of(std::begin(words), std::end(words),
                           [&](const wchar_t* w) { return word == w; });
    }
    // Whether the text names it; never for an empty name.
    static bool Names(const std::wstring& text, const std::wstring& name);
    // Whether the name is the text's last words: the text qualifies it ("open safe" of "safe"),
    // where a name followed by more words is another thing ("feeder pump" of "feeder").
    static bool EndsWithName(const std::wstring& text, const std::wstring& name);
    // Whether the two read as the same name.
    static bool Same(const std::wstring& a, const std::wstring& b);
    // Whether the two share a word of four letters or more, plurals folded ("photo pieces"
    // and "piece of a photo"): they speak of one thing.
    static bool ShareAWord(const std::wstring& a, const std::wstring& b);
    // A name's head noun, by which a text may name it short ("key" of "back door key",
    // "pieces" of "pieces of a photo"); empty for a name of one word.
    static std::wstring HeadNoun(const std::wstring& name);
    // Whether the words (Words) name the head noun as a thing: after "the" or an owner's word
    // ("his", "its" ...), or as their first word ("Tank missing").
    static bool NamesHeadNoun(const std::wstring& words, const std::wstring& head);
    // What the texts call each item.
    static std::vector<std::wstring> ItemNames(const LintManifest& manifest);
    // Whether the text names the item: by its name, or by its head noun when none of the other
    // names shares that head noun or ends with it.
    static bool NamesItem(const std::wstring& text, const std::wstring& name,
                          const std::vector<std::wstring>& others);
    // The text's clauses: split at ".", "!", "?", ";" and ":" outside brackets, empty ones left
    // out.
    static std::vector<std::wstring> Clauses(const std::wstring& text);
    // Says where an item lies in words true whether the player holds it or not.
    static constexpr const wchar_t* kNotTakenYet = L"if not taken yet";
};

} // namespace Vorn
