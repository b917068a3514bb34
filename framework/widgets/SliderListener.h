#pragma once

namespace Vorn
{

// Told the value of a slider when it changes and when it is released.
class SliderListener
{
public:
    virtual ~SliderListener() = default;
    virtual void SliderChanged(int id, double value) {}
};

} // namespace Vorn
