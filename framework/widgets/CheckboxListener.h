#pragma once

namespace Vorn
{

// Told when a checkbox is toggled.
class CheckboxListener
{
public:
    virtual ~CheckboxListener() = default;
    virtual void CheckboxToggled(int id, bool checked) {}
};

} // namespace Vorn
