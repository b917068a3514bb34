#pragma once

#include <memory>

namespace Vorn
{

class Graphics;
class MemoryImage;
class Widget;

// The zoom-and-fade of the game's dialogs: a snapshot of the whole dialog grows from
// nothing while fading in over half a second of active updates, and shrinks and fades out the
// same way when the dialog closes. The real widgets are hidden while the snapshot shows.
class DialogZoom
{
public:
    static constexpr float kDuration = 0.5f;
    static constexpr float kStep = 0.01f;

    DialogZoom();
    ~DialogZoom();

    // Starts the closing animation (the opening one runs from construction).
    void StartClosing();
    bool Running() const { return time < kDuration; }
    bool Closing() const { return closing; }
    float Time() const { return time; }
    // One update's step while running; true on the step that ends the animation.
    bool Step();

    // A new, empty snapshot of the form's size, and the context that draws into it.
    Graphics& NewSnapshot(int width, int height);
    bool HasSnapshot() const { return snapshot != nullptr; }
    // Draws the widget at its place in the dialog whose top-left corner is (x, y) into the
    // snapshot, and hides it.
    void Capture(Widget& widget, int dialogX, int dialogY);
    // The snapshot scaled and faded by the animation time about the dialog's centre.
    void Draw(Graphics& graphics, int dialogWidth, int dialogHeight);

private:
    float time = 0;
    bool closing = false;
    std::unique_ptr<MemoryImage> snapshot;
    std::unique_ptr<Graphics> snapshotGraphics;
};

} // namespace Vorn
