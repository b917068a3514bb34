#pragma once

namespace Vorn
{

// Receives a list's clicks, its closing and hilite changes.
class ListListener
{
public:
    virtual ~ListListener() = default;
    virtual void ListItemClicked(int id, int line, int clickCount) {}
    virtual void ListClosed(int id) {}
    virtual void ListHiliteChanged(int id, int oldLine, int newLine) {}
};

} // namespace Vorn
