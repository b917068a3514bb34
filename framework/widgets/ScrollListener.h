#pragma once

namespace Vorn
{

// Told every new value of a scrollbar.
class ScrollListener
{
public:
    virtual ~ScrollListener() = default;
    virtual void ScrollChanged(int id, double value) {}
};

} // namespace Vorn
