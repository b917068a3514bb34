#pragma once

#include "framework/widgets/WidgetFlagsMod.h"

namespace Vorn
{

// The flag sets that travel through a pass: widgets before the modal-layer widget
// get the under flags, the modal widget and everything after it the over flags.
struct ModalFlags
{
    int overFlags = 0;
    int underFlags = 0;
    bool isOver = false;

    int GetFlags() const { return isOver ? overFlags : underFlags; }
};

// Applies a container's mod to both sets for the lifetime of the scope and puts the
// sets back when it ends; is-over is left as the pass set it.
class ModalFlagsScope
{
public:
    ModalFlagsScope(ModalFlags& flags, const WidgetFlagsMod& mod)
        : flags(flags), savedOver(flags.overFlags), savedUnder(flags.underFlags)
    {
        flags.overFlags = mod.Apply(flags.overFlags);
        flags.underFlags = mod.Apply(flags.underFlags);
    }
    ~ModalFlagsScope()
    {
        flags.overFlags = savedOver;
        flags.underFlags = savedUnder;
    }
    ModalFlagsScope(const ModalFlagsScope&) = delete;
    ModalFlagsScope& operator=(const ModalFlagsScope&) = delete;

private:
    ModalFlags& flags;
    int savedOver;
    int savedUnder;
};

} // namespace Vorn
