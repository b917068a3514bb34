#pragma once

namespace Vorn
{

class DataLint;

// What opens a shut thing, as the game's data and tables say, against what its refusal names.
class OpenerLint
{
public:
    // A shut zone's refusal (its locked text) names what opens it, by a word some screen shows
    // for it: the item that opens it or that it takes, the item whose arrival ends the refusal
    // (until "item:"), or for a zone a comic scene opens, the titles of that scene and of the
    // boards that lead to it and the names of the zones that do. It names no item that opens
    // nothing there. A zone nothing in the data opens is not judged.
    static void RefusalsNameTheirOpeners(DataLint& lint);
};

} // namespace Vorn
