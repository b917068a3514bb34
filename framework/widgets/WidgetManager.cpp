/*
 * Routes pointer, key and focus input to one tree of widgets, and updates and draws that tree
 * frame by frame. Pointer calls look up the widget under the point and maintain a hover widget
 * and, while a button is down, a held widget that gets the drags and releases; keys and the wheel
 * go to the focus widget. A stack of modal layers changes the flags of what lies below the current
 * layer. Drawing goes back to front through the dirty top-level children, then through the queued
 * overlays by rising priority. Handlers can call back in, so the hover, held and focus pointers
 * are cleared before the widget losing them is told.
 */
#include "framework/widgets/WidgetManager.h"

#include "framework/graphics/DrawObserver.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/Widget.h"

#include <algorithm>

namespace Vorn
{

namespace
{

// Codes 0 to 254 have their pressed state remembered; a higher code is still passed on to the
// focus widget, just not recorded.
constexpr int kKeyTableSize = 255;

// Clears the manager pointer through the whole subtree by plain assignment, so no removal
// callbacks run while the manager is being destroyed.
void ForgetManager(WidgetContainer& container)
{
    for (Widget* child : container.children)
    {
        child->manager = nullptr;
        ForgetManager(*child);
    }
}

} // namespace

WidgetManager::WidgetManager(WidgetHost* application) : application(application)
{
    // The manager is the root of its own tree, so it is its own manager; SetFocus compares a
    // widget's manager field with this same pointer.
    manager = this;
}

WidgetManager::~WidgetManager()
{
    // Children are not owned and may live on, so their links back to this object are cut before
    // the list is emptied. Only the top level has this object as parent; deeper parent links stay
    // valid.
    ForgetManager(*this);
    for (Widget* child : children)
        child->parent = nullptr;
    children.clear();
}

bool WidgetManager::Is3D() const
{
    return application != nullptr && application->IsScreen3D();
}

// ---------------------------------------------------------------------------
// Tree, drawing and overlays

int WidgetManager::GetEffectiveFlags() const
{
    // The focus mask pair is applied on each call and the stored flags stay untouched, so nothing
    // needs restoring when the application regains focus.
    return appHasFocus ? flags : lostFocusFlagsMod.Apply(flags);
}

void WidgetManager::InitModalFlags(ModalFlags& modal) const
{
    const int effective = GetEffectiveFlags();
    modal.overFlags = effective;
    // With update, draw and mouse flags set (1 + 4 + 16 = 21) and a mod that removes mouse and
    // focus (16 + 32 = 48), the widgets below the layer are left with 5, update and draw.
    modal.underFlags = belowModalFlagsMod.Apply(effective);
    // Without a modal layer everything counts as over it; otherwise a pass starts below and
    // switches when it reaches the modal widget.
    modal.isOver = modalLayerWidget == nullptr;
}

void WidgetManager::MarkAllDirty()
{
    WidgetContainer::MarkAllDirty();
}

void WidgetManager::SystemColorsChangedAll()
{
    WidgetContainer::SystemColorsChangedAll();
}

void WidgetManager::UpdateFrame()
{
    ModalFlags modal;
    InitModalFlags(modal);
    // The counters advance before the pass, so both already hold this frame's number while
    // UpdateAll walks the tree. Partial updates leave them alone.
    ++updateCount;
    lastUpdateCount = updateCount;
    UpdateAll(modal);
}

void WidgetManager::UpdateFramePartial(float fraction)
{
    ModalFlags modal;
    InitModalFlags(modal);
    UpdatePartialAll(modal, fraction);
}

bool WidgetManager::DrawScreen()
{
    ModalFlags modal;
    InitModalFlags(modal);
    const bool anyDirty =
        std::any_of(children.begin(), children.end(), [](const Widget* w) { return w->dirty; });
    // Overlays queued outside a frame are dropped here; those to be shown must be queued while the
    // children draw.
    overlayFloor = kNoOverlay;
    overlays.clear();

    // The screen image is drawn as a memory image; display surfaces lock themselves.
    Graphics screen(screenImage);
    currentGraphics = &screen;
    DrawObserver* observer = screenImage ? DrawObserver::Installed() : nullptr;
    if (observer)
        observer->FrameBegins(*screenImage);
    bool drew = false;
    if (anyDirty)
    {
        Graphics shifted(screen);
        // Widget coordinates include the margin given to SetMouseRemap, while the image starts at
        // the destination's corner. With remapTo.x = 100, a child at x = 100 lands in image column
        // 0.
        shifted.TranslateBy(-remapTo.x, -remapTo.y);
        const bool accelerated = Is3D();
        for (auto it = children.begin(); it != children.end();)
        {
            // The iterator moves on before the child is drawn, so it stays valid if the child
            // leaves the list while drawing.
            Widget* child = *it++;
            // This comes before the dirty test because a clean or hidden modal widget must still
            // switch the children after it to the over state.
            if (child == modalLayerWidget)
                modal.isOver = true;
            // A hidden child keeps its dirty mark, so it is drawn once it becomes visible again.
            if (!child->dirty || !child->visible)
                continue;
            Graphics graphics(shifted);
            graphics.SetNearestStretch(!accelerated);
            graphics.SetBilinear(accelerated);
            graphics.TranslateBy(child->x, child->y);
            if (observer)
                observer->LayerBegins(!modal.isOver);
            child->DrawAll(modal, graphics);
            if (observer)
                observer->LayerEnds();
            drew = true;
            child->dirty = false;
        }
    }
    DrawQueuedOverlays(kNoOverlay);
    if (observer)
        observer->FrameEnds(*screenImage);
    currentGraphics = nullptr;
    // True when at least one child was drawn; overlays alone do not count.
    return drew;
}

// Climbs to the widget's top-level ancestor, then sees whether that or the modal widget comes
// first in the back-to-front list. The modal widget's own subtree is not behind it, and with no
// modal layer the answer is false.
bool WidgetManager::IsBehindModalLayer(const Widget& widget) const
{
    const WidgetContainer* top = &widget;
    while (top->parent != nullptr && top->parent != this)
        top = top->parent;
    for (const Widget* child : children)
    {
        if (child == modalLayerWidget)
            return false;
        if (child == top)
            return modalLayerWidget != nullptr;
    }
    return false;
}

void WidgetManager::QueueOverlay(Widget* widget, int overlayPriority)
{
    overlays.push_back({widget, overlayPriority});
    // The floor is the lowest priority waiting, which is the one DrawQueuedOverlays handles next.
    overlayFloor = std::min(overlayFloor, overlayPriority);
}

// Makes one pass over the queue per priority, lowest first. For priorities 2, 1, 1 the floor is 1:
// the first pass draws both ones and finds 2 as the new floor, and the second draws the two. With
// a maximum of 2 it stops after the first pass and leaves the last entry queued.
void WidgetManager::DrawQueuedOverlays(int maximumPriority)
{
    // A target exists only while DrawScreen is running.
    if (currentGraphics == nullptr)
        return;
    while (true)
    {
        int newFloor = kNoOverlay;
        // Drawing may queue more overlays, so walk by index.
        for (size_t i = 0; i < overlays.size(); ++i)
        {
            Widget* widget = overlays[i].widget;
            const int entryPriority = overlays[i].priority;
            if (widget == nullptr)
                continue;
            if (entryPriority != overlayFloor)
            {
                newFloor = std::min(newFloor, entryPriority);
                continue;
            }
            // Emptied before drawing, so later passes skip the entry. Widget and priority were
            // copied out above because queuing more overlays can reallocate the storage.
            overlays[i].widget = nullptr;
            // Starts again from the unshifted screen, so the margin shift is repeated and the
            // absolute position stands in for the offsets of the parents.
            Graphics graphics(*currentGraphics);
            graphics.TranslateBy(-remapTo.x, -remapTo.y);
            const WidgetPoint origin = widget->GetAbsolutePosition();
            graphics.TranslateBy(origin.x, origin.y);
            graphics.SetNearestStretch(!graphics.is3DScreen);
            graphics.SetBilinear(graphics.is3DScreen);
            DrawObserver* observer = DrawObserver::Installed();
            if (observer)
                observer->LayerBegins(IsBehindModalLayer(*widget));
            widget->DrawOverlay(graphics, entryPriority);
            if (observer)
                observer->LayerEnds();
        }
        overlayFloor = newFloor;
        if (newFloor == kNoOverlay)
        {
            overlays.clear();
            return;
        }
        if (newFloor >= maximumPriority)
            return;
    }
}

// Negative counts mean the right button, 3 the middle one and the rest the left, so -2 is right
// and 2 is left.
int WidgetManager::ButtonBitOf(int clicks)
{
    if (clicks < 0)
        return RightButton;
    return clicks == 3 ? MiddleButton : LeftButton;
}

void WidgetManager::SetMouseRemap(const Rect& source, const Rect& destination)
{
    remapFrom = source;
    remapTo = destination;
    // The margin is counted on both sides: a destination at x = 100 that is 800 wide gives a
    // manager width of 1000.
    width = destination.width + 2 * destination.x;
    height = destination.height + 2 * destination.y;
}

void WidgetManager::RemapMouse(int& x, int& y) const
{
    // An empty source rectangle leaves the point unchanged and avoids a division by zero.
    if (remapFrom.width <= 0 || remapFrom.height <= 0)
        return;
    // Multiplies before dividing to keep integer precision. From a source 400 wide at 0 to a
    // destination 800 wide at 100, x = 200 becomes 100 + 200 * 800 / 400 = 500.
    x = remapTo.x + (x - remapFrom.x) * remapTo.width / remapFrom.width;
    y = remapTo.y + (y - remapFrom.y) * remapTo.height / remapFrom.height;
}

void WidgetManager::ClosePopupWidget()
{
    if (popupWidget == nullptr)
        return;
    Widget* popup = popupWidget;
    // Cleared first, so a nested call during the removal finds no popup. The popup leaves the tree
    // but is not deleted here.
    popupWidget = nullptr;
    RemoveWidget(popup);
}

void WidgetManager::AddWidget(Widget* widget)
{
    WidgetContainer::AddWidget(widget);
}

void WidgetManager::RemoveWidget(Widget* widget)
{
    WidgetContainer::RemoveWidget(widget);
}

Dialog* WidgetManager::NewDialog(int id, bool modal, const std::wstring& header,
                                 const std::wstring& lines, const std::wstring& footer,
                                 int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Widget* WidgetManager::DialogWidget(Dialog* dialog)
{
    return dialog;
}

int WidgetManager::DialogId(Dialog* dialog)
{
    return dialog->dialogId;
}

bool WidgetManager::IsModalDialog(Dialog* dialog)
{
    return dialog->IsModal();
}

int WidgetManager::DialogWidth(Dialog* dialog)
{
    return dialog->width;
}

int WidgetManager::DialogPreferredHeight(Dialog* dialog, int forWidth)
{
    return dialog->GetPreferredHeight(forWidth);
}

void WidgetManager::ResizeDialog(Dialog* dialog, int x, int y, int w, int h)
{
    dialog->Resize(x, y, w, h);
}

void WidgetManager::DeleteWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    // Unlinked before deletion, since the parent's list holds a plain pointer that would otherwise
    // dangle.
    if (widget->parent != nullptr)
        widget->parent->RemoveWidget(widget);
    delete widget;
}

// ---------------------------------------------------------------------------
// Hover, focus and the held widget

void WidgetManager::EnterWidget(Widget* widget)
{
    // Set before the callback, so MouseEnter already sees the widget as hovered.
    widget->isOver = true;
    widget->MouseEnter();
    if (widget->doFinger)
        widget->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->isOver = false;
    widget->MouseLeave();
    if (widget->doFinger)
        widget->ShowHandCursor(false);
}

void WidgetManager::ClearOverWidget()
{
    Widget* old = overWidget;
    overWidget = nullptr;
    if (old != nullptr)
        LeaveWidget(old);
}

// Turns a button mask into separate releases at the last known pointer position; left plus middle
// gives MouseUp with 1, then with 3. Callers clear the held widget and buttons first, so a handler
// that calls back in cannot cause a second release.
void WidgetManager::SendMouseUps(Widget* widget, int buttons)
{
    static constexpr struct
    {
        int bit;
        int clickCount;
    } kButtons[] = {{LeftButton, 1}, {RightButton, -1}, {MiddleButton, 3}};
    const WidgetPoint origin = widget->GetAbsolutePosition();
    for (const auto& button : kButtons)
    {
        if ((buttons & button.bit) == 0)
            continue;
        widget->isDown = false;
        widget->MouseUp(lastMouseX - origin.x, lastMouseY - origin.y, button.clickCount);
    }
}

Widget* WidgetManager::PickWidget(int px, int py, int32_t* outX, int32_t* outY)
{
    return FindWidgetAt(px, py, GetEffectiveFlags(), outX, outY);
}

Widget* WidgetManager::GetWidgetAt(int px, int py, int32_t* outX, int32_t* outY)
{
    Widget* widget = PickWidget(px, py, outX, outY);
    // A disabled widget that is found gives null instead of a search beneath it, so it still
    // blocks what it covers.
    return widget != nullptr && widget->disabled ? nullptr : widget;
}

void WidgetManager::TellDisabledWidget(int px, int py, int clickCount)
{
    int32_t localX = 0;
    int32_t localY = 0;
    if (Widget* picked = PickWidget(px, py, &localX, &localY); picked && picked->disabled)
    {
        if (pointerGate != nullptr)
            pointerGate->PressOnDisabled(px, py);
        picked->DisabledMouseDown(localX, localY, clickCount);
    }
}

void WidgetManager::NotePointer(int px, int py)
{
    lastMouseX = px;
    lastMouseY = py;
    if (pointerGate != nullptr)
        pointerGate->PointerAt(px, py);
}

void WidgetManager::TrackMouse(int px, int py)
{
    // Read before NotePointer overwrites them, so that a recheck at an unmoved point sends no
    // MouseMove. A newly hovered widget gets MouseEnter and one MouseMove regardless.
    const int previousX = lastMouseX;
    const int previousY = lastMouseY;
    NotePointer(px, py);
    int32_t localX = 0;
    int32_t localY = 0;
    Widget* widget = GetWidgetAt(px, py, &localX, &localY);
    if (widget != overWidget)
    {
        ClearOverWidget();
        overWidget = widget;
        if (widget != nullptr)
        {
            EnterWidget(widget);
            widget->MouseMove(localX, localY);
        }
        return;
    }
    if (widget != nullptr && (px != previousX || py != previousY))
        widget->MouseMove(localX, localY);
}

void WidgetManager::RecheckMouseOver()
{
    // While a widget is held, no other may gain the hover, so here it can only be taken away.
    if (heldWidget != nullptr)
    {
        if (overWidget != nullptr && GetWidgetAt(lastMouseX, lastMouseY) != heldWidget)
            ClearOverWidget();
        return;
    }
    if (mouseInside)
        TrackMouse(lastMouseX, lastMouseY);
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == focusWidget)
        return;
    Widget* old = focusWidget;
    // Focus is empty while the old widget is told. A widget that does not belong to this manager
    // leaves it empty.
    focusWidget = nullptr;
    if (old != nullptr)
        old->LostFocus();
    if (widget != nullptr && widget->manager == this)
    {
        focusWidget = widget;
        // Without application focus the widget is only remembered; AppGotFocus tells it later.
        if (appHasFocus)
            widget->GotFocus();
    }
}

// Strips the widget of each role it holds: hover, held buttons (with the releases it is still
// owed), focus and modal layer.
void WidgetManager::DisableWidget(Widget* widget)
{
    if (widget == nullptr)
        return;
    if (widget == overWidget)
        ClearOverWidget();
    if (widget == heldWidget)
    {
        const int buttons = heldButtons;
        heldWidget = nullptr;
        heldButtons = 0;
        SendMouseUps(widget, buttons);
    }
    if (widget == focusWidget)
    {
        focusWidget = nullptr;
        widget->LostFocus();
    }
    if (widget == modalLayerWidget)
        modalLayerWidget = nullptr;
}

void WidgetManager::ForgetReferences(const Widget* widget)
{
    if (widget == defaultTabWidget)
        defaultTabWidget = nullptr;
    // Entries are emptied, not erased, because DrawQueuedOverlays may be walking the queue by
    // index; it skips null ones.
    for (QueuedOverlay& overlay : overlays)
        if (overlay.widget == widget)
            overlay.widget = nullptr;
    for (ModalLayerEntry& entry : modalLayers)
    {
        if (entry.previousModalWidget == widget)
            entry.previousModalWidget = nullptr;
        if (entry.previousFocusWidget == widget)
            entry.previousFocusWidget = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Pointer

void WidgetManager::MouseMove(int px, int py)
{
    NoteInput();
    if (heldButtons != 0)
    {
        MouseDrag(px, py);
        return;
    }
    mouseInside = true;
    TrackMouse(px, py);
}

void WidgetManager::MouseDrag(int px, int py)
{
    NoteInput();
    mouseInside = true;
    NotePointer(px, py);
    if (overWidget != nullptr && overWidget != heldWidget)
        ClearOverWidget();
    if (heldWidget == nullptr)
        return;
    const WidgetPoint origin = heldWidget->GetAbsolutePosition();
    heldWidget->MouseDrag(px - origin.x, py - origin.y);
    // The drag handler may have ended the hold, for instance through DisableWidget, so the pointer
    // is tested again.
    if (heldWidget == nullptr)
        return;
    if (GetWidgetAt(px, py) == heldWidget)
    {
        if (overWidget == nullptr)
        {
            overWidget = heldWidget;
            EnterWidget(heldWidget);
        }
    }
    else if (overWidget != nullptr)
        ClearOverWidget();
}

void WidgetManager::MouseDown(int px, int py, int clickCount)
{
    NoteInput();
    TrackMouse(px, py);
    // A press the application turns down is no press for the widgets.
    if (pointerGate != nullptr && pointerGate->RefusesPress(px, py, clickCount))
        return;
    const int bit = ButtonBitOf(clickCount);
    buttonsDown |= bit;
    // Closed before the lookup, so the same press reaches whatever the popup was covering.
    if (popupWidget != nullptr && !popupWidget->Contains(px, py))
        ClosePopupWidget();
    int32_t localX = 0;
    int32_t localY = 0;
    Widget* widget = GetWidgetAt(px, py, &localX, &localY);
    // A further button pressed during a hold goes to the held widget even when the pointer is
    // outside it, with coordinates taken from its origin.
    if (heldWidget != nullptr)
    {
        widget = heldWidget;
        const WidgetPoint origin = widget->GetAbsolutePosition();
        localX = px - origin.x;
        localY = py - origin.y;
    }
    heldButtons |= bit;
    lastDownButton = bit == LeftButton ? 1 : bit == RightButton ? -1 : 2;
    heldWidget = widget;
    // The button stays in heldButtons although nothing was hit, so moves until its release count
    // as drags and do not hover over other widgets.
    if (widget == nullptr)
    {
        TellDisabledWidget(px, py, clickCount);
        return;
    }
    if (widget->AcceptsFocus())
        SetFocus(widget);
    widget->isDown = true;
    widget->MouseDown(localX, localY, clickCount);
}

void WidgetManager::MouseUp(int px, int py, int clickCount)
{
    NoteInput();
    // The release is handled where it was made, also without a move to it before.
    NotePointer(px, py);
    const int bit = ButtonBitOf(clickCount);
    buttonsDown &= ~bit;
    if (heldWidget != nullptr && (heldButtons & bit) != 0)
    {
        heldButtons &= ~bit;
        Widget* widget = heldWidget;
        // The hold ends with the last button: with left and right down, releasing right keeps the
        // widget held for left.
        if (heldButtons == 0)
            heldWidget = nullptr;
        widget->isDown = false;
        // Local to the widget, as the press and the drags were.
        const WidgetPoint origin = widget->GetAbsolutePosition();
        widget->MouseUp(px - origin.x, py - origin.y, clickCount);
    }
    else
        heldButtons &= ~bit;
    // Hover was limited to the held widget during the drag, so what is now under the pointer is
    // looked up afresh.
    TrackMouse(px, py);
}

void WidgetManager::MouseExit(int, int)
{
    NoteInput();
    // Keeps RecheckMouseOver from restoring the hover at the old position after the pointer has
    // left.
    mouseInside = false;
    ClearOverWidget();
}

void WidgetManager::MouseWheel(int delta)
{
    NoteInput();
    if (focusWidget != nullptr)
        focusWidget->MouseWheel(delta);
}

void WidgetManager::ReleaseHeldButtons()
{
    Widget* widget = heldWidget;
    const int buttons = heldButtons;
    heldWidget = nullptr;
    // A press that hit nothing holds its buttons too; they are let go as well.
    heldButtons = 0;
    if (widget != nullptr && buttons != 0)
        SendMouseUps(widget, buttons);
}

// ---------------------------------------------------------------------------
// Keys and application focus

void WidgetManager::KeyChar(wchar_t character)
{
    NoteInput();
    // Control+Tab goes to the default tab widget instead of the focused one, and is swallowed when
    // there is none.
    if (character == wchar_t(Widget::kKeyTab) && IsKeyDown(Widget::kKeyControl))
    {
        if (defaultTabWidget != nullptr)
            defaultTabWidget->KeyChar(character);
        return;
    }
    if (focusWidget != nullptr)
        focusWidget->KeyChar(character);
}

void WidgetManager::KeyDown(uint32_t key)
{
    NoteInput();
    if (key < kKeyTableSize)
        keys[key] = true;
    if (focusWidget != nullptr)
        focusWidget->KeyDown(key);
}

void WidgetManager::KeyUp(uint32_t key)
{
    NoteInput();
    if (key < kKeyTableSize)
        keys[key] = false;
    // The release of Tab is withheld from the focus widget while Control is down, but only after
    // the key table has been updated.
    if (key == Widget::kKeyTab && IsKeyDown(Widget::kKeyControl))
        return;
    if (focusWidget != nullptr)
        focusWidget->KeyUp(key);
}

void WidgetManager::AppGotFocus()
{
    if (appHasFocus)
        return;
    appHasFocus = true;
    if (focusWidget != nullptr)
        focusWidget->GotFocus();
}

void WidgetManager::AppLostFocus()
{
    if (!appHasFocus)
        return;
    buttonsDown = 0;
    // Releases the keys still marked as down while the focus widget can still receive them, as
    // their real releases may go to another application. The focus widget is kept for AppGotFocus.
    for (uint32_t key = 0; key < kKeyTableSize; ++key)
        if (keys[key])
            KeyUp(key);
    appHasFocus = false;
    if (focusWidget != nullptr)
        focusWidget->LostFocus();
}

// ---------------------------------------------------------------------------
// Modal layers

void WidgetManager::SetModalLayer(Widget* widget, const WidgetFlagsMod& mod)
{
    modalLayerWidget = widget;
    belowModalFlagsMod = mod;
    if (widget == nullptr)
        return;
    // Hover, hold and focus are taken from widgets below the layer only if the mod removes the
    // matching flag; a layer that leaves the mouse flag alone does not interrupt a drag beneath
    // it.
    const bool takesMouse = (mod.removeFlags & FlagAllowMouse) != 0;
    const bool takesFocus = (mod.removeFlags & FlagAllowFocus) != 0;
    if (overWidget != nullptr && takesMouse && IsBelow(overWidget, widget))
        ClearOverWidget();
    if (heldWidget != nullptr && takesMouse && IsBelow(heldWidget, widget))
    {
        Widget* held = heldWidget;
        const int buttons = heldButtons;
        heldWidget = nullptr;
        heldButtons = 0;
        SendMouseUps(held, buttons);
    }
    if (focusWidget != nullptr && takesFocus && IsBelow(focusWidget, widget))
    {
        Widget* old = focusWidget;
        focusWidget = nullptr;
        old->LostFocus();
    }
}

void WidgetManager::PushModalLayer(Widget* widget, const WidgetFlagsMod& mod)
{
    // The state is saved before SetModalLayer runs, since that call may drop the very focus
    // PopModalLayer has to restore.
    modalLayers.push_back({widget, modalLayerWidget, focusWidget, belowModalFlagsMod});
    SetModalLayer(widget, mod);
}

void WidgetManager::PushModalLayer(Widget* widget)
{
    PushModalLayer(widget, defaultBelowModalFlagsMod);
}

void WidgetManager::PopModalLayer(Widget* widget)
{
    // Layers come off in reverse order; a call for a widget that is not on top is ignored.
    if (modalLayers.empty() || modalLayers.back().widget != widget)
        return;
    while (!modalLayers.empty())
    {
        const ModalLayerEntry entry = modalLayers.back();
        // A null previous widget above the bottom entry means there is no layer to return to
        // there, so popping goes on. With A then B pushed, popping B returns to A; if
        // ForgetReferences has cleared A, both entries go.
        const bool lastToPop = entry.previousModalWidget != nullptr || modalLayers.size() == 1;
        SetModalLayer(entry.previousModalWidget, entry.previousBelowModalMod);
        // The saved focus comes back only if nothing else holds the focus by now.
        if (focusWidget == nullptr)
        {
            focusWidget = entry.previousFocusWidget;
            if (focusWidget != nullptr)
                focusWidget->GotFocus();
        }
        modalLayers.pop_back();
        if (lastToPop)
            return;
    }
}

} // namespace Vorn
