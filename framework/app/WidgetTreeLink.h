#pragma once

#include "framework/app/Rect.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vorn
{

class Dialog;
class Image;
class Widget;

// What the application calls on its widget tree: input, updates, drawing and the
// held keys and buttons. The widget manager takes this place once it exists; this
// base keeps the key table, the held buttons, the mouse position and the mouse
// remapping and otherwise does nothing.
class WidgetTreeLink
{
public:
    // Held-button bits.
    static constexpr int LeftButton = 1;
    static constexpr int RightButton = 2;
    static constexpr int MiddleButton = 4;

    virtual ~WidgetTreeLink() = default;

    virtual void MouseMove(int x, int y);
    // clicks: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
    virtual void MouseDown(int x, int y, int clicks);
    virtual void MouseUp(int x, int y, int clicks);
    virtual void MouseWheel(int notches) {}
    virtual void MouseExit(int x, int y) {}
    virtual void KeyDown(uint32_t key);
    virtual void KeyUp(uint32_t key);
    virtual void KeyChar(wchar_t character) {}

    virtual void UpdateFrame() {}
    virtual void UpdateFramePartial(float fraction) {}
    // True when something was dirty and has been drawn.
    virtual bool DrawScreen() { return false; }
    virtual void MarkAllDirty() {}
    // The image the tree draws into: the display's screen image.
    virtual void SetScreenImage(Image* image) {}
    virtual void SystemColorsChangedAll() {}
    virtual void AppGotFocus() {}
    virtual void AppLostFocus() {}
    virtual void ReleaseHeldButtons() { heldButtons = 0; }
    // Deletes a widget whose deletion was deferred (nothing to delete without widgets).
    virtual void DeleteWidget(Widget* widget) {}

    // The tree operations the application's dialog bookkeeping uses.
    virtual void AddWidget(Widget* widget) {}
    virtual void RemoveWidget(Widget* widget) {}
    virtual void PushModalLayer(Widget* widget) {}
    virtual void PopModalLayer(Widget* widget) {}

    // Dialogs as the application sees them: it keeps them by pointer and leaves every
    // question about them to the widget layer. Without widgets no dialog is made.
    virtual Dialog* NewDialog(int id, bool modal, const std::wstring& header,
                              const std::wstring& lines, const std::wstring& footer, int buttonMode)
    {
        return nullptr;
    }
    virtual Widget* DialogWidget(Dialog* dialog) { return nullptr; }
    virtual int DialogId(Dialog* dialog) { return 0; }
    virtual bool IsModalDialog(Dialog* dialog) { return false; }
    virtual int DialogWidth(Dialog* dialog) { return 0; }
    virtual int DialogPreferredHeight(Dialog* dialog, int forWidth) { return 0; }
    virtual void ResizeDialog(Dialog* dialog, int x, int y, int w, int h) {}

    // Window coordinates to application coordinates.
    virtual void SetMouseRemap(const Rect& from, const Rect& to);
    void RemapMouse(int& x, int& y) const;

    int GetHeldButtons() const { return heldButtons; }
    bool IsKeyDown(uint32_t key) const { return key < keys.size() && keys[key]; }
    void ClearKeys() { keys.fill(false); }
    int GetLastMouseX() const { return lastMouseX; }
    int GetLastMouseY() const { return lastMouseY; }

protected:
    static int ButtonBitOf(int clicks);

    std::array<bool, 255> keys{};
    int heldButtons = 0;
    int lastMouseX = 0;
    int lastMouseY = 0;
    Rect remapFrom;
    Rect remapTo;
};

} // namespace Vorn
