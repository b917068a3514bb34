#pragma once

#include "framework/core/Rect.h"
#include "framework/widgets/ModalFlags.h"
#include "framework/widgets/WidgetFlagsMod.h"
#include "framework/widgets/WidgetPoint.h"

#include <cstdint>
#include <list>

namespace Vorn
{

class Graphics;
class Widget;
class WidgetManager;

// A node of the widget tree: keeps its children sorted by z-order (first = drawn
// first), marks itself and its neighbours dirty and runs the recursive passes.
// Children are never owned.
class WidgetContainer
{
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    virtual ~WidgetContainer();

    virtual Rect GetRect() const;
    virtual bool Intersects(const WidgetContainer* other) const;
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(const Widget* widget) const;
    virtual void DisableWidget(Widget* widget) {}
    virtual void RemoveAllWidgets(bool doDelete = false, bool recursive = false);
    virtual void SetFocus(Widget* widget) {}
    virtual bool IsBelow(const Widget* a, const Widget* b) const;
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* reference);
    virtual void PutInFront(Widget* widget, Widget* reference);
    virtual WidgetPoint GetAbsolutePosition() const;
    virtual void MarkDirty(Widget* child);
    virtual void MarkDirty();
    virtual void MarkDirtyDeep(Widget* child);
    virtual void MarkDirtyDeep();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags& flags);
    virtual void UpdatePartial(float fraction) {}
    virtual void UpdatePartialAll(ModalFlags& flags, float fraction);
    virtual void Draw(Graphics& graphics) {}
    virtual void DrawAll(ModalFlags& flags, Graphics& graphics);
    virtual void SystemColorsChangedAll();
    virtual void SystemColorsChanged() {}

    // The frontmost widget at (x, y) in this container's coordinates that takes the
    // pointer under the flags; out points receive the point in its coordinates.
    Widget* FindWidgetAt(int32_t x, int32_t y, int flags, int32_t* outX = nullptr,
                         int32_t* outY = nullptr);

    const WidgetList& Children() const { return children; }

    WidgetList children;
    WidgetManager* manager = nullptr;
    WidgetContainer* parent = nullptr;
    bool updateIteratorMoved = false;
    WidgetList::iterator updateIterator = children.end();
    int lastUpdateCount = 0;
    int updateCount = 0;
    bool dirty = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    bool clip = true;
    WidgetFlagsMod flagsMod;
    int priority = 0;
    int zOrder = 0;

protected:
    // Marks the visible children in front of child that overlap it.
    void MarkOverlappingInFront(Widget* child);
    // Where a widget is inserted among equal z-orders: searched from `start`.
    void InsertByZOrder(Widget* widget, WidgetList::iterator start);
    // Takes the child out of the list, moving the update iterator past it.
    void Unlink(WidgetList::iterator position);
    WidgetList::iterator Find(const Widget* widget);
    enum class StartAt
    {
        Front,
        Back,
        Reference,
        AfterReference
    };
    // Re-inserts a child by z-order from the given start, then tells it.
    void Reinsert(Widget* widget, StartAt start, Widget* reference);
    // Leaves the manager: children first, then the widget itself.
    void Detach(Widget* widget);
    bool VisitBelow(const Widget* a, const Widget* b, int& found) const;
};

} // namespace Vorn
