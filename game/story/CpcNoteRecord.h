#pragma once

#include <string>

namespace Vorn
{

// A pocket-PC note: the game text id of the note and a key (usually empty).
struct CpcNoteRecord
{
    int noteId = 0;
    std::string key;
};

} // namespace Vorn
