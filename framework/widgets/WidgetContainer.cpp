/*
 * Keeps a tree of widgets whose child lists run from back to front by rising zOrder, and walks
 * that tree to update, draw and hit-test. Adding or removing a child also passes the manager down
 * or takes it away through the subtree. Repaint requests climb to the container without a parent,
 * which alone works out which overlapping siblings must be redrawn. Callbacks may change the child
 * list during a walk, so loops step past a child before calling it or, when updating, rely on
 * Unlink to move the shared iterator.
 */
#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Vorn
{

// Children are not deleted here. Clearing their parent keeps their own destructors from calling
// into this dead container.
WidgetContainer::~WidgetContainer()
{
    for (Widget* child : children)
        child->parent = nullptr;
}

Rect WidgetContainer::GetRect() const
{
    return Rect(x, y, width, height);
}

bool WidgetContainer::Intersects(const WidgetContainer* other) const
{
    const Rect a = GetRect();
    const Rect b = other->GetRect();
    // Rectangles that only touch don't count: one from 0 with width 10 and one starting at 10 fail
    // 10 < 10.
    return int64_t(a.x) < int64_t(b.x) + b.width && int64_t(b.x) < int64_t(a.x) + a.width &&
           int64_t(a.y) < int64_t(b.y) + b.height && int64_t(b.y) < int64_t(a.y) + a.height;
}

WidgetContainer::WidgetList::iterator WidgetContainer::Find(const Widget* widget)
{
    return std::find(children.begin(), children.end(), widget);
}

bool WidgetContainer::HasWidget(const Widget* widget) const
{
    return std::find(children.begin(), children.end(), widget) != children.end();
}

// Keeps the list sorted; the start position only decides the place among equal zOrder. In 0, 1, 1,
// 3 a new 1 started from the end lands after the last 1, while started from the beginning it lands
// before the first 1.
void WidgetContainer::InsertByZOrder(Widget* widget, WidgetList::iterator position)
{
    const int z = widget->zOrder;
    while (position != children.end() && (*position)->zOrder < z)
        ++position;
    if (position != children.end() && (position == children.begin() || (*position)->zOrder <= z))
    {
        children.insert(position, widget);
        return;
    }
    while (true)
    {
        if (position == children.begin())
        {
            children.insert(position, widget);
            return;
        }
        --position;
        if ((*position)->zOrder <= z)
        {
            children.insert(std::next(position), widget);
            return;
        }
    }
}

void WidgetContainer::Unlink(WidgetList::iterator position)
{
    // The update loop may be standing on this child. Moving its iterator before the erase keeps it
    // valid, and the flag stops the loop from advancing twice and skipping a sibling.
    if (position == updateIterator)
    {
        ++updateIterator;
        updateIteratorMoved = true;
    }
    children.erase(position);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (widget == nullptr || HasWidget(widget))
        return;
    // Starting from the end puts the newcomer in front of siblings with the same zOrder.
    InsertByZOrder(widget, children.end());
    // Both links are set before AddedToManager, so the callback sees a widget already in place.
    // Without a manager here, the subtree gets one when this container is itself added.
    widget->manager = manager;
    widget->parent = this;
    if (manager != nullptr)
    {
        widget->AddedToManager(manager);
        widget->MarkDirtyDeep();
        manager->RecheckMouseOver();
    }
    MarkDirty();
}

void WidgetContainer::Detach(Widget* widget)
{
    if (widget->manager == nullptr)
        return;
    WidgetManager* owner = widget->manager;
    // A copy, because callbacks during the descent may change the child list.
    const WidgetList below = widget->children;
    for (Widget* child : below)
        widget->Detach(child);
    // The manager drops its references first, and the pointer is cleared last so that
    // RemovedFromManager can still use it.
    owner->DisableWidget(widget);
    owner->ForgetReferences(widget);
    widget->RemovedFromManager(owner);
    widget->MarkDirtyDeep();
    widget->manager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto position = Find(widget);
    if (position == children.end())
        return;
    // Detaching comes before the unlinking because its repaint request goes through the parent and
    // looks the widget up in this list to find what lies behind it.
    Detach(widget);
    widget->parent = nullptr;
    // Callbacks of the detach may have moved the child; look it up again.
    position = Find(widget);
    if (position != children.end())
        Unlink(position);
}

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    while (!children.empty())
    {
        Widget* child = children.front();
        RemoveWidget(child);
        // Guarantees progress if the child is still at the front after the removal, for instance
        // because a callback put it back.
        if (!children.empty() && children.front() == child)
            children.pop_front();
        // Must come before the delete. Without recursion, the child's own children are left alive
        // with no parent.
        if (recursive)
            child->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete child;
    }
}

// Depth first from back to front, a parent before its children, which is the order of drawing.
// Whichever widget is met first lies below the other.
bool WidgetContainer::VisitBelow(const Widget* a, const Widget* b, int& found) const
{
    for (const Widget* child : children)
    {
        if (child == a)
        {
            found = 1;
            return true;
        }
        if (child == b)
        {
            found = 2;
            return true;
        }
        if (child->VisitBelow(a, b, found))
            return true;
    }
    return false;
}

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const
{
    int found = 0;
    VisitBelow(a, b, found);
    // If neither widget is in this tree, found stays 0 and the answer is false.
    return found == 1;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : children)
    {
        // Set before the recursion so that the child's own MarkDirty returns early here instead of
        // searching for overlaps.
        child->dirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::Reinsert(Widget* widget, StartAt start, Widget* reference)
{
    auto position = Find(widget);
    if (position == children.end())
        return;
    // Checked before unlinking, so a bad reference leaves the order untouched. The widget can't be
    // its own reference, since its position is about to be erased.
    if ((start == StartAt::Reference || start == StartAt::AfterReference) &&
        (reference == widget || !HasWidget(reference)))
        return;
    Unlink(position);
    WidgetList::iterator from = children.end();
    switch (start)
    {
    case StartAt::Front:
        from = children.end();
        break;
    case StartAt::Back:
        from = children.begin();
        break;
    case StartAt::Reference:
        from = Find(reference);
        break;
    case StartAt::AfterReference:
        from = std::next(Find(reference));
        break;
    }
    // zOrder still rules: BringToFront only passes siblings whose zOrder is not higher.
    InsertByZOrder(widget, from);
    widget->OnZOrderChanged();
}

void WidgetContainer::BringToFront(Widget* widget)
{
    Reinsert(widget, StartAt::Front, nullptr);
}

void WidgetContainer::BringToBack(Widget* widget)
{
    Reinsert(widget, StartAt::Back, nullptr);
}

void WidgetContainer::PutBehind(Widget* widget, Widget* reference)
{
    Reinsert(widget, StartAt::Reference, reference);
}

void WidgetContainer::PutInFront(Widget* widget, Widget* reference)
{
    Reinsert(widget, StartAt::AfterReference, reference);
}

WidgetPoint WidgetContainer::GetAbsolutePosition() const
{
    if (parent == nullptr)
        return {x, y};
    const WidgetPoint origin = parent->GetAbsolutePosition();
    // Each level adds its own offset: a child at 5 inside a parent at 20 under a root at 0 gives
    // 25.
    return {origin.x + x, origin.y + y};
}

void WidgetContainer::MarkDirty(Widget* child)
{
    // Also ends the recursion between overlapping siblings, which is why the flag is set below
    // before they are visited.
    if (child->dirty)
        return;
    MarkDirty();
    child->dirty = true;
    if (parent != nullptr)
        return;
    // What lies behind a child with alpha shows through it, so that must be repainted too.
    if (child->hasAlpha)
    {
        MarkDirtyDeep(child);
        return;
    }
    MarkOverlappingInFront(child);
}

void WidgetContainer::MarkDirty()
{
    if (parent != nullptr)
        parent->MarkDirty(static_cast<Widget*>(this));
    else
        dirty = true;
}

void WidgetContainer::MarkDirtyDeep(Widget* child)
{
    MarkDirtyDeep();
    child->dirty = true;
    if (parent != nullptr)
        return;
    auto position = Find(child);
    if (position == children.end())
        return;
    // Only the part inside this container can be seen, so only that part needs covering.
    const Rect area = child->GetRect().Intersection(Rect(0, 0, width, height));
    const bool coverable = area.width > 0 && area.height > 0;
    for (auto below = position; below != children.begin();)
    {
        Widget* sibling = *--below;
        if (!sibling->visible)
            continue;
        // An opaque sibling holding both the first and last pixel of the area hides whatever is
        // behind it, so the walk can stop. For x 10 and width 20 the last pixel is 29, as Contains
        // excludes the far edge.
        if (coverable && !sibling->hasTransparencies && !sibling->hasAlpha &&
            sibling->Contains(area.x, area.y) &&
            sibling->Contains(area.x + area.width - 1, area.y + area.height - 1))
        {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkDirty(sibling);
    }
    MarkOverlappingInFront(child);
}

void WidgetContainer::MarkOverlappingInFront(Widget* child)
{
    // Later entries are drawn on top, so those overlapping the child must be painted again after
    // it.
    for (auto it = Find(child); it != children.end();)
    {
        Widget* sibling = *it++;
        if (sibling != child && sibling->visible && sibling->Intersects(child))
            MarkDirty(sibling);
    }
}

void WidgetContainer::MarkDirtyDeep()
{
    if (parent != nullptr)
        parent->MarkDirtyDeep(static_cast<Widget*>(this));
    else
        dirty = true;
}

void WidgetContainer::AddedToManager(WidgetManager* newManager)
{
    for (auto it = children.begin(); it != children.end();)
    {
        // Stepped forward before the callback, so the child may remove itself from the list.
        Widget* child = *it++;
        child->manager = newManager;
        child->AddedToManager(newManager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* oldManager)
{
    for (auto it = children.begin(); it != children.end();)
    {
        Widget* child = *it++;
        oldManager->DisableWidget(child);
        child->RemovedFromManager(oldManager);
        child->manager = nullptr;
    }
    // Keeps the manager from holding on to a popup that has left it.
    if (oldManager->popupWidget != nullptr &&
        static_cast<WidgetContainer*>(oldManager->popupWidget) == this)
        oldManager->popupWidget = nullptr;
}

void WidgetContainer::Update()
{
    ++updateCount;
}

void WidgetContainer::UpdateAll(ModalFlags& flags)
{
    ModalFlagsScope scope(flags, flagsMod);
    if (flags.GetFlags() & FlagMarkDirty)
        MarkDirty();
    if (manager == nullptr)
        return;
    // Limits Update to one call per manager count, even if the tree is walked again within it.
    if ((flags.GetFlags() & FlagUpdate) && manager->updateCount != lastUpdateCount)
    {
        lastUpdateCount = manager->updateCount;
        Update();
    }
    // A member rather than a local, so that Unlink can correct it when a child is removed during
    // its own update.
    updateIterator = children.begin();
    while (updateIterator != children.end())
    {
        updateIteratorMoved = false;
        Widget* child = *updateIterator;
        // Set on reaching the modal layer, and it stays set for the siblings in front of it, which
        // come later in the list.
        if (child == manager->modalLayerWidget)
            flags.isOver = true;
        child->UpdateAll(flags);
        if (!updateIteratorMoved)
            ++updateIterator;
    }
    // If a child's update walked this same container again, the outer loop finds the iterator at
    // the end and this flag true, so it stops without stepping past the end.
    updateIteratorMoved = true;
}

void WidgetContainer::UpdatePartialAll(ModalFlags& flags, float fraction)
{
    ModalFlagsScope scope(flags, flagsMod);
    if (manager == nullptr)
        return;
    // Unlike UpdateAll, there is no check of the manager's count, so each walk calls
    // UpdatePartial.
    if (flags.GetFlags() & FlagUpdate)
        UpdatePartial(fraction);
    updateIterator = children.begin();
    while (updateIterator != children.end())
    {
        updateIteratorMoved = false;
        Widget* child = *updateIterator;
        if (child == manager->modalLayerWidget)
            flags.isOver = true;
        child->UpdatePartialAll(flags, fraction);
        if (!updateIteratorMoved)
            ++updateIterator;
    }
    updateIteratorMoved = true;
}

void WidgetContainer::DrawAll(ModalFlags& flags, Graphics& graphics)
{
    // Overlays waiting below this priority are handled before anything here is drawn.
    if (manager != nullptr && manager->overlayFloor < priority)
        manager->DrawQueuedOverlays(priority);
    ModalFlagsScope scope(flags, flagsMod);
    if (clip && (flags.GetFlags() & FlagClip))
        graphics.NarrowClip(0, 0, width, height);
    if (children.empty())
    {
        if (flags.GetFlags() & FlagDraw)
            Draw(graphics);
        return;
    }
    if (flags.GetFlags() & FlagDraw)
    {
        // Keeps changes made by Draw, such as the colour, from reaching the children. A container
        // without children skips this.
        graphics.SaveState();
        Draw(graphics);
        graphics.RestoreState();
    }
    for (auto it = children.begin(); it != children.end();)
    {
        Widget* child = *it++;
        if (!child->visible)
            continue;
        if (manager != nullptr && child == manager->modalLayerWidget)
            flags.isOver = true;
        // A copy per child, so its offset and clip don't carry over to the next sibling.
        Graphics childGraphics(graphics);
        childGraphics.TranslateBy(child->x, child->y);
        child->DrawAll(flags, childGraphics);
        // Cleared only after drawing; a hidden child is skipped above and keeps its flag.
        child->dirty = false;
    }
}

void WidgetContainer::SystemColorsChangedAll()
{
    SystemColorsChanged();
    for (auto it = children.begin(); it != children.end();)
        (*it++)->SystemColorsChangedAll();
}

Widget* WidgetContainer::FindWidgetAt(int32_t px, int32_t py, int incoming, int32_t* outX,
                                      int32_t* outY)
{
    const int flags = flagsMod.Apply(incoming);
    bool belowModal = false;
    // Runs from front to back, the reverse of drawing, so the topmost widget wins. Siblings met
    // after the modal layer are behind it and get the extra flag change.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        Widget* child = *it;
        int childFlags = child->flagsMod.Apply(flags);
        if (belowModal && manager != nullptr)
            childFlags = manager->belowModalFlagsMod.Apply(childFlags);
        if ((childFlags & FlagAllowMouse) && child->visible)
        {
            // Descendants are tried before the child itself. It receives flags rather than
            // childFlags because it applies its own flagsMod on entry.
            Widget* found = child->FindWidgetAt(px - child->x, py - child->y, flags, outX, outY);
            if (found != nullptr)
                return found;
            const int32_t localX = px - child->x;
            const int32_t localY = py - child->y;
            // The inner rectangle is in this container's coordinates, but the hit test takes the
            // child's own: 50 here is 20 for a child at 30.
            if (child->mouseVisible && child->GetInnerRect().Contains(px, py) &&
                child->IsPointHittable(localX, localY))
            {
                if (outX != nullptr)
                    *outX = localX;
                if (outY != nullptr)
                    *outY = localY;
                return child;
            }
        }
        if (manager != nullptr && child == manager->modalLayerWidget)
            belowModal = true;
    }
    return nullptr;
}

} // namespace Vorn
