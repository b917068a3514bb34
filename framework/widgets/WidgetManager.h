#pragma once

#include "framework/app/WidgetTreeLink.h"
#include "framework/widgets/ModalLayerEntry.h"
#include "framework/widgets/WidgetContainer.h"
#include "framework/widgets/WidgetFlags.h"

#include <climits>
#include <list>
#include <string>
#include <vector>

namespace Vorn
{

class Dialog;
class Image;
class VornAppBase;

// The root of the widget tree: updates it, draws its dirty top-level widgets and the
// queued overlays, and hands pointer and key input to the right widget.
class WidgetManager : public WidgetContainer, public WidgetTreeLink
{
public:
    static constexpr int kNoOverlay = INT_MAX;

    // A widget's overlay queued for drawing at a priority.
    struct QueuedOverlay
    {
        Widget* widget = nullptr;
        int priority = 0;
    };

    explicit WidgetManager(VornAppBase* application);
    ~WidgetManager() override;

    // Tree, drawing and overlays.
    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;
    void MarkAllDirty() override;
    void SystemColorsChangedAll() override;
    int GetEffectiveFlags() const;
    void InitModalFlags(ModalFlags& flags) const;
    void UpdateFrame() override;
    void UpdateFramePartial(float fraction) override;
    bool DrawScreen() override;
    void SetScreenImage(Image* image) override { screenImage = image; }
    void QueueOverlay(Widget* widget, int overlayPriority);
    void DrawQueuedOverlays(int maximumPriority);
    void SetMouseRemap(const Rect& source, const Rect& destination) override;
    void ClosePopupWidget();
    bool IsLeftButtonDown() const { return (buttonsDown & LeftButton) != 0; }
    // The dirty flag of the root, set whenever a change reaches it.
    bool IsDirty() const { return dirty; }
    void DeleteWidget(Widget* widget) override;
    // One body for the container and the application's view of the tree.
    void AddWidget(Widget* widget) override;
    void RemoveWidget(Widget* widget) override;
    // The application's dialogs.
    Dialog* NewDialog(int id, bool modal, const std::wstring& header, const std::wstring& lines,
                      const std::wstring& footer, int buttonMode) override;
    Widget* DialogWidget(Dialog* dialog) override;
    int DialogId(Dialog* dialog) override;
    bool IsModalDialog(Dialog* dialog) override;
    int DialogWidth(Dialog* dialog) override;
    int DialogPreferredHeight(Dialog* dialog, int forWidth) override;
    void ResizeDialog(Dialog* dialog, int x, int y, int w, int h) override;

    // Input.
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y);
    void MouseDown(int x, int y, int clickCount) override;
    void MouseUp(int x, int y, int clickCount) override;
    void MouseExit(int x, int y) override;
    void MouseWheel(int delta) override;
    void KeyChar(wchar_t character) override;
    void KeyDown(uint32_t key) override;
    void KeyUp(uint32_t key) override;
    void AppGotFocus() override;
    void AppLostFocus() override;
    void ReleaseHeldButtons() override;
    Widget* PickWidget(int x, int y, int32_t* outX = nullptr, int32_t* outY = nullptr);
    Widget* GetWidgetAt(int x, int y, int32_t* outX = nullptr, int32_t* outY = nullptr);
    void TrackMouse(int x, int y);
    void RecheckMouseOver();
    void PushModalLayer(Widget* widget, const WidgetFlagsMod& mod);
    void PushModalLayer(Widget* widget) override;
    void SetModalLayer(Widget* widget, const WidgetFlagsMod& mod);
    void PopModalLayer(Widget* widget) override;

    // Drops the modal-stack, default-tab and overlay references to a widget that
    // leaves the tree.
    void ForgetReferences(const Widget* widget);
    bool IsKeyTableDown(uint32_t key) const { return IsKeyDown(key); }

    Widget* defaultTabWidget = nullptr;
    Graphics* currentGraphics = nullptr;
    VornAppBase* application = nullptr;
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

private:
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void ClearOverWidget();
    void SendMouseUps(Widget* widget, int buttons);
    void NoteInput() { lastInputUpdateCount = updateCount; }
    bool Is3D() const;
};

} // namespace Vorn
