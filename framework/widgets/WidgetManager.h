#pragma once

#include "framework/widgets/ModalLayerEntry.h"
#include "framework/widgets/PointerGate.h"
#include "framework/widgets/WidgetContainer.h"
#include "framework/widgets/WidgetFlags.h"
#include "framework/widgets/WidgetHost.h"

#include <array>
#include <climits>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Vorn
{

class Dialog;
class Image;

// The root of the widget tree: updates it, draws its dirty top-level widgets and the
// queued overlays, and hands pointer and key input to the right widget. It keeps the
// key table, the held buttons, the mouse position and the mouse remapping.
class WidgetManager : public WidgetContainer
{
public:
    static constexpr int kNoOverlay = INT_MAX;
    // Held-button bits.
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 2;
    static constexpr int MiddleButton = 4;

    // A widget's overlay queued for drawing at a priority.
    struct QueuedOverlay
    {
        Widget* widget = nullptr;
        int priority = 0;
    };

    explicit WidgetManager(WidgetHost* application);
    ~WidgetManager() override;

    // Tree, drawing and overlays.
    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;
    void MarkAllDirty() override;
    void SystemColorsChangedAll() override;
    int GetEffectiveFlags() const;
    void InitModalFlags(ModalFlags& flags) const;
    virtual void UpdateFrame();
    virtual void UpdateFramePartial(float fraction);
    // True when something was dirty and has been drawn.
    virtual bool DrawScreen();
    // The image the tree draws into: the display's screen image.
    virtual void SetScreenImage(Image* image) { screenImage = image; }
    void QueueOverlay(Widget* widget, int overlayPriority);
    void DrawQueuedOverlays(int maximumPriority);
    // The widget's top-level ancestor comes before the modal layer's widget.
    bool IsBehindModalLayer(const Widget& widget) const;
    // Window coordinates to application coordinates.
    virtual void SetMouseRemap(const Rect& source, const Rect& destination);
    void RemapMouse(int& x, int& y) const;
    void ClosePopupWidget();
    bool IsLeftButtonDown() const { return (buttonsDown & LeftButton) != 0; }
    // The dirty flag of the root, set whenever a change reaches it.
    bool IsDirty() const { return dirty; }
    virtual void DeleteWidget(Widget* widget);
    // One body for the container and the application's view of the tree.
    void AddWidget(Widget* widget) override;
    void RemoveWidget(Widget* widget) override;
    // The application's dialogs: it keeps them by pointer and leaves every question
    // about them to the tree.
    virtual Dialog* NewDialog(int id, bool modal, const std::wstring& header,
                              const std::wstring& lines, const std::wstring& footer,
                              int buttonMode);
    virtual Widget* DialogWidget(Dialog* dialog);
    virtual int DialogId(Dialog* dialog);
    virtual bool IsModalDialog(Dialog* dialog);
    virtual int DialogWidth(Dialog* dialog);
    virtual int DialogPreferredHeight(Dialog* dialog, int forWidth);
    virtual void ResizeDialog(Dialog* dialog, int x, int y, int w, int h);

    // Input.
    virtual void MouseMove(int x, int y);
    void MouseDrag(int x, int y);
    // clickCount: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseExit(int x, int y);
    virtual void MouseWheel(int delta);
    virtual void KeyChar(wchar_t character);
    virtual void KeyDown(uint32_t key);
    virtual void KeyUp(uint32_t key);
    virtual void AppGotFocus();
    virtual void AppLostFocus();
    virtual void ReleaseHeldButtons();
    Widget* PickWidget(int x, int y, int32_t* outX = nullptr, int32_t* outY = nullptr);
    Widget* GetWidgetAt(int x, int y, int32_t* outX = nullptr, int32_t* outY = nullptr);
    void TrackMouse(int x, int y);
    void RecheckMouseOver();
    void PushModalLayer(Widget* widget, const WidgetFlagsMod& mod);
    virtual void PushModalLayer(Widget* widget);
    void SetModalLayer(Widget* widget, const WidgetFlagsMod& mod);
    virtual void PopModalLayer(Widget* widget);

    // Drops the modal-stack, default-tab and overlay references to a widget that
    // leaves the tree.
    void ForgetReferences(const Widget* widget);
    bool IsKeyTableDown(uint32_t key) const { return IsKeyDown(key); }

    int GetHeldButtons() const { return heldButtons; }
    bool IsKeyDown(uint32_t key) const { return key < keys.size() && keys[key]; }
    void ClearKeys() { keys.fill(false); }
    int GetLastMouseX() const { return lastMouseX; }
    int GetLastMouseY() const { return lastMouseY; }
    // The application's gate for pointer events (null: none; not owned).
    void SetPointerGate(PointerGate* gate) { pointerGate = gate; }

    Widget* defaultTabWidget = nullptr;
    Graphics* currentGraphics = nullptr;
    WidgetHost* application = nullptr;
    Image* screenImage = nullptr;
    Widget* popupWidget = nullptr;
    std::vector<QueuedOverlay> overlays;
    int overlayFloor = kNoOverlay;
    bool appHasFocus = true;
    Widget* focusWidget = nullptr;
    Widget* heldWidget = nullptr;
    Widget* overWidget = nullptr;
    Widget* modalLayerWidget = nullptr;
    WidgetFlagsMod lostFocusFlagsMod;
    WidgetFlagsMod belowModalFlagsMod;
    WidgetFlagsMod defaultBelowModalFlagsMod{0, FlagAllowMouse | FlagAllowFocus};
    std::list<ModalLayerEntry> modalLayers;
    bool mouseInside = false;
    int buttonsDown = 0;
    int lastInputUpdateCount = 0;
    int lastDownButton = 0;
    int flags = FlagUpdate | FlagDraw | FlagClip | FlagAllowMouse | FlagAllowFocus;

protected:
    static int ButtonBitOf(int clicks);

    std::array<bool, 255> keys{};
    int heldButtons = 0;
    int lastMouseX = 0;
    int lastMouseY = 0;
    Rect remapFrom;
    Rect remapTo;
    PointerGate* pointerGate = nullptr;

private:
    // A press over a disabled widget is told to it.
    void TellDisabledWidget(int px, int py, int clickCount);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void ClearOverWidget();
    void SendMouseUps(Widget* widget, int buttons);
    void NoteInput() { lastInputUpdateCount = updateCount; }
    // The pointer is at (x, y) for the event being handled: the last position, and the gate
    // hears of it before any widget does.
    void NotePointer(int x, int y);
    bool Is3D() const;
};

} // namespace Vorn
