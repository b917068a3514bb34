#pragma once

#include "game/boards/base/CZoomDialog.h"

namespace Vorn
{

// A text with an optional picture on the large help form or the small message form; closing
// it lets the board that opened it move on.
class CHelpDialog : public CZoomDialog
{
public:
    // The large form is this high; any other height is the small message form.
    static constexpr int kLargeFormHeight = 415;

    // picture may be null.
    CHelpDialog(Image* formImage, Image* picture, const std::wstring& text);

protected:
    int OkButtonTop() const override;
    void DrawContent(Graphics& graphics) override;
    void OnClosed() override;

private:
    bool IsLarge() const { return height == kLargeFormHeight; }

    Image* picture; // image cache
};

} // namespace Vorn
