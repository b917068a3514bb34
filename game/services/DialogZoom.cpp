/*
 * Animates a dialog as one picture: NewSnapshot makes the image, Capture draws widgets into it,
 * and Draw scales and fades it by the time Step has counted. Without a snapshot, Capture and Draw
 * do nothing.
 */
#include "game/services/DialogZoom.h"

#include "framework/core/LazyTransform.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Widget.h"

namespace Vorn
{

DialogZoom::DialogZoom() = default;
DialogZoom::~DialogZoom() = default;

void DialogZoom::StartClosing()
{
    time = 0;
    closing = true;
}

bool DialogZoom::Step()
{
    if (!Running())
        return false;
    time += kStep;
    return !Running();
}

Graphics& DialogZoom::NewSnapshot(int width, int height)
{
    // The old context draws into the old image, so it is released before that image is replaced.
    snapshotGraphics.reset();
    snapshot = std::make_unique<MemoryImage>();
    snapshot->Allocate(width, height);
    snapshotGraphics = std::make_unique<Graphics>(snapshot.get());
    return *snapshotGraphics;
}

void DialogZoom::Capture(Widget& widget, int dialogX, int dialogY)
{
    if (!snapshotGraphics)
        return;
    snapshotGraphics->SaveState();
    snapshotGraphics->TranslateBy(widget.x - dialogX, widget.y - dialogY);
    widget.SetVisible(true);
    widget.Draw(*snapshotGraphics);
    widget.SetVisible(false);
    snapshotGraphics->RestoreState();
}

void DialogZoom::Draw(Graphics& graphics, int dialogWidth, int dialogHeight)
{
    if (!snapshot)
        return;
    // At time 0.125 the scale is 0.25 and alpha 63; closing turns these into 0.75 and 191.
    float scale = time / kDuration;
    float alpha = time * 255 / kDuration;
    if (closing)
    {
        scale = 1 - scale;
        alpha = 255 - alpha;
    }
    LazyTransform transform;
    transform.Scale(scale, scale);
    graphics.SetTintImages(true);
    graphics.SetDrawColor(Color(255, 255, 255, static_cast<int>(alpha)));
    graphics.DrawImageTransformedAtFloat(snapshot.get(), transform, float(dialogWidth / 2),
                                         float(dialogHeight / 2));
    graphics.SetTintImages(false);
}

} // namespace Vorn
