#pragma once

namespace Vorn
{

class DataLint;

// Rules of what the mini-games draw as their targets.
class MiniGameLint
{
public:
    // The crow-bar scale draws its target band exactly where a click hits: the rows the
    // traveller's middle (its point) passes while a click counts, and no others.
    static void CrowBarBandIsTheHitWindow(DataLint& lint);
    // The decode board's keyboard has a key for every letter a guess may need: each letter of
    // its words and, for words in Latin letters, every letter from a to z.
    static void DecodeKeyboardHasEveryLetter(DataLint& lint);
};

} // namespace Vorn
