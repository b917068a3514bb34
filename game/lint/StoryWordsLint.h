#pragma once

namespace Vorn
{

class DataLint;

// The story's words as a controlled language: a text names things and places by words the
// screens show, or by words of the story's reviewed list.
class StoryWordsLint
{
public:
    // Every word of a text that is no function word ("the", "of", "it" ...) is shown by a
    // screen (a label or title on a picture, a zone's tooltip, an item's name, a find-list
    // line) or stands on the story's reviewed list (<words>); a word differing only by its
    // ending ("-s", "-ed", "-ing") counts as the same. Two words that read as a thing's name
    // (a word that qualifies things in a shown name before one that ends a shown name: "rear
    // door" beside "rear yard" and "back door") are a shown name or a listed pair. Reported
    // by the text's id with the whole words. A story without a list is not judged.
    static void WordsAreShownOrListed(DataLint& lint);
};

} // namespace Vorn
