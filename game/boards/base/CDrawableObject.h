#pragma once

#include "game/services/GameMath.h"

#include <cstdint>
#include <memory>
#include <string>

class MP_Emitter;

namespace Vorn
{

class Graphics;
class HitMask;
class Image;
class MeshAnimation;
class WaterEffect;
class XmlNode;

// Every picture a board puts on screen: an image or a strip of animation cells around a
// centre, with scale, angle, alpha and fades, a render queue, and optionally a key-frame
// mesh animation, a particle emitter (drawn instead of the image) or a water effect. It can
// be opened (an "_opened" picture and an "_opened_up" child), collected (a flight to the
// HUD), hit-tested against its picture's alpha, and its texture can scroll. Pictures and
// sounds come through ObjectHost::Current().
class CDrawableObject
{
public:
    static constexpr int kIdle = 0;
    static constexpr int kCollecting = 1;
    static constexpr int kDone = 2;
    static constexpr const char* kEmitterPlaceholder = "images/ps";
    static constexpr const char* kCollectAnimation = "data/animations/collect.anm";
    static constexpr const char* kOpenSoundFolder = "sounds/open_objects/";
    // Alpha bytes from this up are hit.
    static constexpr uint8_t kHitAlpha = 16;

    // With a path: its picture, the frame's top-left corner at 0, 0.
    explicit CDrawableObject(const std::string& imagePath = "");
    virtual ~CDrawableObject();
    CDrawableObject(const CDrawableObject&) = delete;
    CDrawableObject& operator=(const CDrawableObject&) = delete;

    // Fills the object from an "Object" element of a background file or a board's file.
    void ReadDrawableElement(const XmlNode& element);
    // The picture, its "_opened" picture, both hit masks and the name.
    void SetImage(const std::string& path);

    // Drawing: Draw does something only in the object's own render queue.
    virtual void Draw(Graphics& graphics, int renderQueue);
    virtual void DrawNow(Graphics& graphics);
    // One 0.01 s step.
    virtual void Update();
    // A collected object in flight (the HUD draws these).
    void DrawCollecting(Graphics& graphics);

    // Position: the centre, in screen pixels.
    void SetPosition(float x, float y);
    FloatPoint GetPosition() const { return {x, y}; }
    void MoveBy(float dx, float dy);
    void SetTopLeft(float left, float top);
    FloatPoint GetAnimatedPosition() const;
    FloatPoint GetTopLeft() const;
    FloatPoint GetScale() const;
    float GetAngle() const;
    void SetScale(float sx, float sy);
    void SetAngle(float degrees) { angle = degrees; }
    float GetAlpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    void SetRenderQueue(int queue) { renderQueue = queue; }
    int GetRenderQueue() const { return renderQueue; }
    void SetOwnerDrawn(bool drawn) { ownerDrawn = drawn; }
    void Hide() { hidden = true; }
    void Show() { hidden = false; }
    bool IsVisible() const { return !hidden; }
    int GetState() const { return state; }
    bool IsDone() const { return state == kDone; }
    const std::string& GetName() const { return name; }
    const std::string& GetImagePath() const { return imagePath; }
    std::string GetImageFolder() const;
    CDrawableObject* GetParent() const { return parent; }
    CDrawableObject* GetOpenedUpChild() const { return openedUpChild; }
    Image* GetImage() const { return image; }
    Image* GetCurrentImage() const;
    bool HasOpenedImage() const { return openedImage != nullptr; }
    bool IsOpened() const { return opened; }
    int GetFrameWidth() const;
    int GetFrameHeight() const;
    float GetFrame() const { return frame; }
    FloatPoint GetScroll() const { return {scrollU, scrollV}; }
    void SetScrollSpeed(float u, float v);

    // Fades, by a share of alpha per update.
    void FadeOut(float rate);
    void FadeIn();
    void FadeInAtRate(float rate);
    bool IsFadingOut() const { return fadingOut; }

    // Mesh animation.
    void SetMeshAnimation(const std::string& path, bool loop);
    bool HasMeshAnimation() const { return meshAnimation != nullptr; }
    MeshAnimation* GetMeshAnimation() const { return meshAnimation.get(); }
    bool IsAnimationFinished() const;
    void FinishAnimation();

    MP_Emitter* GetEmitter() const { return emitter; }
    WaterEffect* GetWaterEffect() const { return waterEffect.get(); }

    // Opening and closing: sounds from "sounds/open_objects/" when their ".ogg" files exist.
    void ToggleOpen(bool withSound);
    // Takes a state kept from before: no sound, and the host is not told.
    void RestoreOpened(bool open);

    // Collecting: flies to the target once the collect animation has played, shrinking, and
    // fades there; then it is done (its board deletes it).
    void StartCollect(float targetX, float targetY);
    // A collect flight still under way lands at once.
    void EndCollect();

    // Whether the point lies on the object's current cell (alpha from kHitAlpha up); never
    // while it is not idle, hidden or fading out.
    bool HitTest(float px, float py) const;
    // Whether a point of this object's frame hits both objects.
    bool Overlaps(const CDrawableObject& other) const;

    // The mask hit tests use now (the opened picture's while opened); null without a picture.
    const HitMask* GetHitMask() const;

private:
    // A picture's hit mask, made from its "_trace" picture when there is one, and kept in
    // step with their pixels.
    struct HitShape
    {
        Image* picture = nullptr;
        Image* hitPicture = nullptr;
        std::shared_ptr<const HitMask> mask;
        void Set(Image* shown, const std::string& path);
        const HitMask* Current();
    };

    void LoadOpenedImage();
    void RebuildHitMasks();
    void SetNameFromPath();
    void LoadEmitter(const std::string& path);
    void MakeOpenedUpChild();
    void DrawScrolled(Graphics& graphics, Image* current);
    void DrawTransformed(Graphics& graphics, Image* current);
    void UpdateCollect();
    void UpdateFades();
    void UpdateScroll();
    void UpdateCells();
    void ApplyMeshAlpha();
    int CellCount() const;
    // The point in the current cell's picture coordinates, or false when off the frame.
    bool ToCell(float px, float py, int& cellX, int& cellY) const;

    std::string imagePath;
    std::string name;
    Image* image = nullptr;
    Image* openedImage = nullptr;
    bool hidden = false;
    int state = kIdle;
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float angle = 0;
    float alpha = 1;
    bool fadingOut = false;
    float fadeOutRate = 0.01f;
    bool fadingIn = false;
    float fadeInRate = 0.01f;
    int renderQueue = 1;
    std::unique_ptr<MeshAnimation> meshAnimation;
    // Shared with every object of the same pictures; brought up to date when hit-tested.
    mutable HitShape hitShape;
    mutable HitShape openedHitShape;
    float collectTargetX = 0;
    float collectTargetY = 0;
    float collectTime = 0;
    float collectDistance = 0;
    bool opened = false;
    float scrollU = 0;
    float scrollV = 0;
    float scrollSpeedU = 0;
    float scrollSpeedV = 0;
    MP_Emitter* emitter = nullptr; // a copy of its own, released with the object
    bool emitterObject = false;    // an ".emt" object: draws its emitter, never its picture
    float frame = 0;
    float frameTimer = 0;
    CDrawableObject* openedUpChild = nullptr;
    std::unique_ptr<CDrawableObject> childToHandOver; // until the board takes it
    CDrawableObject* parent = nullptr;
    bool childAdded = false;
    std::unique_ptr<WaterEffect> waterEffect;
    bool ownerDrawn = false;
};

} // namespace Vorn
