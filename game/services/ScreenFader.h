#pragma once

#include <memory>

namespace Vorn
{

class Graphics;
class MemoryImage;

// The fade from black that starts every board: opaque at a restart, clear after 128 updates.
class ScreenFader
{
public:
    // The one fader, made on first use.
    static ScreenFader& Instance();
    // Deletes it (at the game's end).
    static void Destroy();

    void Restart();
    // Alpha down by 2, not below 0.
    void Update();
    // The black picture stretched over the screen at the current alpha; nothing at 0.
    void Draw(Graphics& graphics);
    // The same at the alpha given (a fade of the caller's own).
    void DrawAt(Graphics& graphics, float atAlpha) const;
    float GetAlpha() const { return alpha; }
    MemoryImage* GetImage() const { return image.get(); }

private:
    ScreenFader();

    std::unique_ptr<MemoryImage> image; // 2 x 2 opaque black
    float alpha = 255;
};

} // namespace Vorn
