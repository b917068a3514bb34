/*
 * Draws, animates and hit-tests a picture placed by its centre, and carries it through opening and
 * collecting. Reading an element loads the pictures first, because the centre, the hit masks and
 * the opened child are derived from them. Update moves animation, fades, scroll and cells forward;
 * Draw then picks one way to show the result. The state splits the work: idle objects go through
 * Draw and HitTest, collecting ones through DrawCollecting and UpdateCollect. DrawTransformed and
 * ToCell use the same centre, scale, angle and cell number in opposite directions, so they must
 * change together.
 */
#include "game/boards/base/CDrawableObject.h"

#include "framework/core/LazyTransform.h"
#include "framework/core/Paths.h"
#include "framework/core/Strings.h"
#include "framework/core/Vector3.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/boards/base/HitMask.h"
#include "game/boards/base/ObjectHost.h"
#include "game/effects/AnimationFile.h"
#include "game/effects/MP_Emitter.h"
#include "game/effects/MP_Manager.h"
#include "game/effects/MeshAnimation.h"
#include "game/effects/WaterEffect.h"
#include "game/services/GameGlobals.h"
#include "game/services/GameTextLines.h"
#include "game/services/XmlNode.h"

#include <cmath>
#include <cstdlib>

namespace Vorn
{

namespace
{

constexpr int kWaterRows = 7;
constexpr int kWaterColumns = 12;

// Brings a scroll offset back into 0..1 (as subtracting or adding 1 while outside would).
float WrapScroll(float offset)
{
    // A NaN or infinite offset would stay so through each later addition, so the scroll restarts
    // at 0.
    if (!std::isfinite(offset))
        return 0;
    // Takes off whole turns in one go: 2.25 loses ceil(1.25) = 2 and becomes 0.25. Exactly 1 is
    // left as it is.
    if (offset > 1)
        offset -= std::ceil(offset - 1);
    // The same from below: -0.25 gains ceil(0.25) = 1 and becomes 0.75.
    if (offset < 0)
        offset += std::ceil(-offset);
    return offset;
}

// Part of a picture as two textured triangles, without vertex colour; the source in
// picture pixels (floats), the destination's top-left in screen pixels.
void DrawPiece(Graphics& graphics, Image* picture, float sourceX, float sourceY, float width,
               float height, float left, float top)
{
    // DrawScrolled relies on this: with one offset at 0, some of its four pieces have no width or
    // height.
    if (width <= 0 || height <= 0)
        return;
    const float pictureWidth = static_cast<float>(picture->Width());
    const float pictureHeight = static_cast<float>(picture->Height());
    // Texture coordinates are shares of the whole picture, so pixels 25 to 100 of a 100 pixel wide
    // picture run from 0.25 to 1.
    const float u0 = sourceX / pictureWidth, u1 = (sourceX + width) / pictureWidth;
    const float v0 = sourceY / pictureHeight, v1 = (sourceY + height) / pictureHeight;
    const float right = left + width, bottom = top + height;
    const TexturedVertex vertices[6] = {{left, top, u0, v0, 0},     {right, top, u1, v0, 0},
                                        {left, bottom, u0, v1, 0},  {right, top, u1, v0, 0},
                                        {right, bottom, u1, v1, 0}, {left, bottom, u0, v1, 0}};
    graphics.DrawTexturedTriangles(picture, vertices, 2);
}

// The picture's path with a suffix on its file name ("dir/name" + "_opened").
std::string SiblingPath(const std::string& path, const char* suffix)
{
    return GetFileDir(path, true) + GetFileName(path, true) + suffix;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and pictures

CDrawableObject::CDrawableObject(const std::string& path) : imagePath(path)
{
    // An object without a path keeps its defaults and has no picture until SetImage or
    // ReadDrawableElement gives it one.
    if (path.empty())
        return;
    image = ObjectHost::Current().GetImage(path, true);
    // Half of the frame in whole pixels: a 65 pixel wide frame puts the centre at 32. ToCell
    // halves the same way, which keeps the two in step.
    x += static_cast<float>(GetFrameWidth() / 2);
    y += static_cast<float>(GetFrameHeight() / 2);
    RebuildHitMasks();
    SetNameFromPath();
}

CDrawableObject::~CDrawableObject()
{
    // Only this object used its copy of the emitter.
    if (emitter && gParticleManager)
        gParticleManager->ReleaseEmitter(emitter);
}

void CDrawableObject::SetNameFromPath()
{
    // The lower-case name is also the key for the opening sounds and for what the host is told, so
    // changing the picture path changes those too.
    name = LowerCaseCp1251(GetFileName(imagePath, true));
}

void CDrawableObject::LoadOpenedImage()
{
    openedImage = ObjectHost::Current().GetImage(SiblingPath(imagePath, "_opened"), false);
}

// The centre stays where it was even when the new picture has another size, so the top-left corner
// may move.
void CDrawableObject::SetImage(const std::string& path)
{
    imagePath = path;
    image = ObjectHost::Current().GetImage(path, true);
    // The opened picture and the masks are looked up from imagePath and the image pointers, so
    // these calls come after both are set.
    LoadOpenedImage();
    RebuildHitMasks();
    SetNameFromPath();
}

void CDrawableObject::HitShape::Set(Image* shown, const std::string& path)
{
    picture = shown;
    // For "images/door" the hit picture is "images/door_trace"; without a picture there is nothing
    // to look up.
    hitPicture =
        shown ? ObjectHost::Current().GetImage(SiblingPath(path, "_trace"), false) : nullptr;
    mask = HitMask::Of(picture, hitPicture, kHitAlpha);
}

const HitMask* CDrawableObject::HitShape::Current()
{
    // Makes the mask again when it no longer matches the two pictures. That may free the old mask,
    // so the returned pointer should not be kept across calls.
    if (mask && !mask->IsOf(picture, hitPicture))
        mask = HitMask::Of(picture, hitPicture, kHitAlpha);
    return mask.get();
}

// Must run after each change of image, openedImage or imagePath, since both shapes copy the
// pointers. The opened picture's own trace name ends in "_opened_trace".
void CDrawableObject::RebuildHitMasks()
{
    hitShape.Set(image, imagePath);
    openedHitShape.Set(openedImage, SiblingPath(imagePath, "_opened"));
}

const HitMask* CDrawableObject::GetHitMask() const
{
    // The same choice as in GetCurrentImage, so the mask belongs to the picture on screen. An
    // opened object without an opened picture keeps the closed one's mask.
    return (opened && openedImage ? openedHitShape : hitShape).Current();
}

void CDrawableObject::LoadEmitter(const std::string& path)
{
    // The placeholder is not drawn, but it gives the object a frame size and a hit mask.
    image = ObjectHost::Current().GetImage(kEmitterPlaceholder, true);
    emitterObject = true;
    MP_Emitter* source =
        gParticleManager ? gParticleManager->FindEmitter(GetFileName(path, true)) : nullptr;
    // Works on a duplicate, because the object moves the emitter and releases it when destroyed,
    // which must not touch the one found by name.
    if (source)
        emitter = gParticleManager->GetEmitter(gParticleManager->DuplicateEmitter(source));
}

// The order of the attributes matters: the image comes before "pos", which needs the frame size,
// and the animation before it too, so that its origin gets the final centre. Missing attributes
// leave the current values alone.
void CDrawableObject::ReadDrawableElement(const XmlNode& element)
{
    if (const XmlAttribute* path = element.FindAttribute("image"))
    {
        imagePath = path->value;
        emitterObject = false;
        if (imagePath.find(".emt") != std::string::npos)
            LoadEmitter(imagePath);
        else
            image = ObjectHost::Current().GetImage(imagePath, true);
        if (element.AttributeValue("effect") == "blind")
        {
            // The effect takes the picture loaded just above, so it has to be made after it.
            waterEffect = std::make_unique<WaterEffect>(kWaterRows, kWaterColumns, image);
            waterEffect->SetMode(WaterEffect::kSway);
        }
        LoadOpenedImage();
        RebuildHitMasks();
        SetNameFromPath();
    }
    if (const XmlAttribute* animation = element.FindAttribute("animation"))
    {
        if (!animation->value.empty())
        {
            meshAnimation = AnimationFile::Load(animation->value);
            if (meshAnimation)
                meshAnimation->SetOrigin(x, y);
        }
        // The loop flag is read only along with an "animation" attribute; a value that is not a
        // number counts as 0, no loop.
        if (const XmlAttribute* loop = element.FindAttribute("animation_loop"))
            if (meshAnimation)
                meshAnimation->SetLoop(std::atoi(loop->value.c_str()) != 0);
    }
    if (const XmlAttribute* speed = element.FindAttribute("scroll_x_speed"))
        scrollSpeedU = ReadFloat(speed->value);
    if (const XmlAttribute* speed = element.FindAttribute("scroll_y_speed"))
        scrollSpeedV = ReadFloat(speed->value);
    if (const XmlAttribute* pos = element.FindAttribute("pos"))
    {
        const std::vector<std::string> words = Words(pos->value);
        if (words.size() == 2)
        {
            x = ReadFloat(words[0]);
            y = ReadFloat(words[1]);
            // The water effect is given the top-left corner as read, while the animation and the
            // emitter below get the centre.
            if (waterEffect)
                waterEffect->SetPosition(x, y);
            // From here x and y are the centre: "100 50" with a 64 by 32 frame becomes 132, 66.
            // The arguments are passed by value, so overwriting x and y inside is harmless.
            SetTopLeft(x, y);
            if (meshAnimation)
                meshAnimation->SetOrigin(x, y);
            if (emitter)
                emitter->Move(Vector3{x, y, 0}, false);
        }
    }
    if (const XmlAttribute* turn = element.FindAttribute("angle"))
        angle = ReadFloat(turn->value);
    if (const XmlAttribute* queue = element.FindAttribute("render_queue"))
        renderQueue = std::atoi(queue->value.c_str());
    if (const XmlAttribute* scale = element.FindAttribute("scale"))
    {
        const std::vector<std::string> words = Words(scale->value);
        if (words.size() == 2)
            SetScale(ReadFloat(words[0]), ReadFloat(words[1]));
    }
    // Comes last, since the child copies the position and render queue read above.
    MakeOpenedUpChild();
}

void CDrawableObject::MakeOpenedUpChild()
{
    const std::string childPath = SiblingPath(imagePath, "_opened_up");
    // The child needs both pictures: "_opened" for this object and "_opened_up" for itself.
    if (!openedImage || !ObjectHost::Current().GetImage(childPath, false))
        return;
    childToHandOver = std::make_unique<CDrawableObject>(childPath);
    CDrawableObject& child = *childToHandOver;
    // One queue later than its parent, so the two are drawn in separate passes.
    child.renderQueue = renderQueue + 1;
    const int halfWidth = image ? image->Width() / 2 : 0;
    const int halfHeight = image ? image->Height() / 2 : 0;
    child.SetTopLeft(x - static_cast<float>(halfWidth), y - static_cast<float>(halfHeight));
    child.parent = this;
    // Stays hidden until ToggleOpen or RestoreOpened opens this object.
    child.Hide();
    // A plain pointer that outlives the hand-over in Update; it does not own the child.
    openedUpChild = &child;
}

// ---------------------------------------------------------------------------
// Position and appearance

void CDrawableObject::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void CDrawableObject::MoveBy(float dx, float dy)
{
    x += dx;
    y += dy;
}

void CDrawableObject::SetTopLeft(float left, float top)
{
    x = left + static_cast<float>(GetFrameWidth() / 2);
    y = top + static_cast<float>(GetFrameHeight() / 2);
}

FloatPoint CDrawableObject::GetAnimatedPosition() const
{
    if (!meshAnimation)
        return {x, y};
    const FloatPoint offset = meshAnimation->GetPositionOffset();
    // The animation's offsets are shares of the screen: 0.5 on a screen 1024 wide moves the object
    // 512 pixels. The stored x and y do not change.
    return {x + offset.x * gScreenWidth, y + offset.y * gScreenHeight};
}

FloatPoint CDrawableObject::GetTopLeft() const
{
    const FloatPoint at = GetAnimatedPosition();
    const int halfWidth = image ? image->Width() / 2 : 0;
    const int halfHeight = image ? image->Height() / 2 : 0;
    return {at.x - static_cast<float>(halfWidth), at.y - static_cast<float>(halfHeight)};
}

FloatPoint CDrawableObject::GetScale() const
{
    if (!meshAnimation)
        return {scaleX, scaleY};
    const FloatPoint animated = meshAnimation->GetScale();
    return {scaleX * animated.x, scaleY * animated.y};
}

float CDrawableObject::GetAngle() const
{
    return meshAnimation ? angle + meshAnimation->GetAngle() : angle;
}

void CDrawableObject::SetScale(float sx, float sy)
{
    scaleX = sx;
    scaleY = sy;
}

void CDrawableObject::SetScrollSpeed(float u, float v)
{
    scrollSpeedU = u;
    scrollSpeedV = v;
}

std::string CDrawableObject::GetImageFolder() const
{
    return GetFileDir(imagePath, true);
}

Image* CDrawableObject::GetCurrentImage() const
{
    return opened && openedImage ? openedImage : image;
}

int CDrawableObject::GetFrameWidth() const
{
    const Image* current = GetCurrentImage();
    // A strip 256 pixels wide with 4 cells across has frames of 64. The lower limit of 1 keeps a
    // cell count of 0 from dividing by zero.
    return current ? current->Width() / std::max(1, current->cellsAcross) : 0;
}

int CDrawableObject::GetFrameHeight() const
{
    const Image* current = GetCurrentImage();
    return current ? current->Height() / std::max(1, current->cellsDown) : 0;
}

int CDrawableObject::CellCount() const
{
    const Image* current = GetCurrentImage();
    return current ? std::max(1, current->cellsAcross) * std::max(1, current->cellsDown) : 1;
}

// Only sets the fade going; UpdateFades lowers alpha and hides the object at 0. HitTest refuses
// the object from this call on, while it is still visible.
void CDrawableObject::FadeOut(float rate)
{
    fadingOut = true;
    fadeOutRate = rate;
}

// Starts from fully transparent, whatever alpha was, and uses the rate last set. A hidden object
// has to be shown first, because Update skips hidden ones.
void CDrawableObject::FadeIn()
{
    alpha = 0;
    fadingIn = true;
}

void CDrawableObject::FadeInAtRate(float rate)
{
    fadeInRate = rate;
    FadeIn();
}

void CDrawableObject::SetMeshAnimation(const std::string& path, bool loop)
{
    // The old animation is dropped even when the new one fails to load, which leaves the object
    // without one.
    meshAnimation = AnimationFile::Load(path);
    if (!meshAnimation)
        return;
    meshAnimation->SetLoop(loop);
    meshAnimation->SetOrigin(x, y);
}

bool CDrawableObject::IsAnimationFinished() const
{
    // No animation counts as finished, so a collect flight does not wait forever when its
    // animation could not be loaded.
    return !meshAnimation || meshAnimation->IsFinished();
}

void CDrawableObject::FinishAnimation()
{
    if (meshAnimation)
        meshAnimation->JumpToEnd();
}

// ---------------------------------------------------------------------------
// Drawing

void CDrawableObject::Draw(Graphics& graphics, int queue)
{
    // Collecting objects are left to DrawCollecting, and done ones are not drawn.
    if (hidden || state != kIdle || queue != renderQueue || ownerDrawn)
        return;
    Image* current = GetCurrentImage();
    if (waterEffect)
        waterEffect->Draw(graphics, ObjectHost::Current().WireframeKeyHeld());
    else if (scrollU != 0 || scrollV != 0)
        DrawScrolled(graphics, current);
    else
        DrawTransformed(graphics, current);
}

void CDrawableObject::DrawNow(Graphics& graphics)
{
    // Lifts the owner-drawn flag for one call and passes the object's own queue, so those two
    // checks in Draw let it through. Hidden or collecting objects are still skipped.
    const bool wasOwnerDrawn = ownerDrawn;
    ownerDrawn = false;
    Draw(graphics, renderQueue);
    ownerDrawn = wasOwnerDrawn;
}

// Cuts the picture at the scroll offset and swaps the parts, so the texture wraps around inside an
// unmoved outline. With width 100 and scrollU 0.25, source columns 25 to 100 go to the left edge
// and columns 0 to 25 go 75 pixels further right; rows work alike. Scale, angle and alpha are not
// applied on this path.
void CDrawableObject::DrawScrolled(Graphics& graphics, Image* current)
{
    if (!current || current->Width() <= 0 || current->Height() <= 0)
        return;
    const auto width = static_cast<float>(current->Width());
    const auto height = static_cast<float>(current->Height());
    const FloatPoint at = GetAnimatedPosition();
    const float left = at.x - static_cast<float>(current->Width() / 2);
    const float top = at.y - static_cast<float>(current->Height() / 2);
    const float su = scrollU, sv = scrollV;
    DrawPiece(graphics, current, width * su, height * sv, width * (1 - su), height * (1 - sv), left,
              top);
    DrawPiece(graphics, current, 0, 0, width * su, height * sv, left + width * (1 - su),
              top + height * (1 - sv));
    DrawPiece(graphics, current, width * su, 0, width * (1 - su), height * sv, left,
              top + height * (1 - sv));
    DrawPiece(graphics, current, 0, height * sv, width * su, height * (1 - sv),
              left + width * (1 - su), top);
}

void CDrawableObject::DrawTransformed(Graphics& graphics, Image* current)
{
    const FloatPoint at = GetAnimatedPosition();
    // A mesh with triangles replaces the plain image, so scale, angle and cells below do not apply
    // to it.
    if (meshAnimation && meshAnimation->HasTriangles())
    {
        // The vertices are in screen coordinates already.
        meshAnimation->SetColor(
            Color(255, 255, 255, static_cast<int32_t>(alpha * 255 * meshAnimation->GetAlpha())));
        graphics.DrawTexturedTriangles(current, meshAnimation->GetVertices(),
                                       meshAnimation->GetTriangleCount());
        return;
    }
    if (emitterObject)
    {
        // Without its emitter the object draws nothing.
        if (emitter)
        {
            // The emitter follows the object at each draw, so moving the object needs no call to
            // the emitter.
            emitter->Move(Vector3{at.x, at.y, 0}, false);
            emitter->Render();
        }
        return;
    }
    if (!current)
        return;
    LazyTransform transform;
    const FloatPoint scale = GetScale();
    // Scaled, then turned, then moved, so that scale and angle work about the object's centre and
    // not the screen's corner. ToCell undoes these steps in reverse order.
    transform.Scale(scale.x, scale.y);
    if (GetAngle() != 0)
        transform.RotateDegrees(GetAngle());
    transform.Translate(at.x, at.y);
    Rect source(0, 0, current->Width(), current->Height());
    if (CellCount() > 1)
    {
        const int columns = std::max(1, current->cellsAcross);
        // The cells are numbered row by row: cell 5 with 4 columns is row 1, column 1. The
        // fraction of frame is cut off.
        const int row = static_cast<int>(frame) / columns;
        const int column = static_cast<int>(frame) - columns * row;
        source = Rect(column * GetFrameWidth(), row * GetFrameHeight(), GetFrameWidth(),
                      GetFrameHeight());
    }
    // The object's fade and the animation's alpha multiply: 0.5 and 0.5 give 0.25, an alpha byte
    // of 63.
    const float shown = alpha * (meshAnimation ? meshAnimation->GetAlpha() : 1.0f);
    const bool tinted = shown != 1;
    if (tinted)
    {
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, static_cast<int32_t>(shown * 255)));
    }
    if (meshAnimation)
        graphics.DrawImagePartTransformedAtFloat(current, transform, source, 0, 0);
    else
        graphics.DrawImagePartTransformed(current, transform, source, 0, 0);
    // Tinting is a setting of the shared graphics object, so it is switched off again or it would
    // reach later images.
    if (tinted)
        graphics.SetTintImages(false);
}

// The counterpart of Draw for objects in flight, with no check of queue or hidden. It draws the
// whole closed picture, with the object's own alpha alone.
void CDrawableObject::DrawCollecting(Graphics& graphics)
{
    if (state != kCollecting || !image)
        return;
    LazyTransform transform;
    const FloatPoint scale = GetScale();
    const FloatPoint at = GetAnimatedPosition();
    transform.Scale(scale.x, scale.y);
    transform.RotateDegrees(GetAngle());
    transform.Translate(at.x, at.y);
    const bool tinted = alpha != 1;
    if (tinted)
    {
        graphics.SetTintImages(true);
        graphics.SetDrawColor(Color(255, 255, 255, static_cast<int32_t>(alpha * 255)));
    }
    graphics.DrawImageTransformedAtFloat(image, transform, 0, 0);
    if (tinted)
        graphics.SetTintImages(false);
}

// ---------------------------------------------------------------------------
// Updates

void CDrawableObject::Update()
{
    // A hidden object stands still altogether: fades, scroll, cells and even a collect flight wait
    // until it is shown.
    if (hidden || state == kDone)
        return;
    if (meshAnimation)
    {
        meshAnimation->Advance();
        const FloatPoint at = GetAnimatedPosition();
        meshAnimation->SetOrigin(at.x, at.y);
    }
    if (state == kCollecting)
        UpdateCollect();
    if (waterEffect)
        waterEffect->Update(gUpdateStep);
    UpdateFades();
    // The child is handed to the host on the first update that gets this far, not while the
    // element is read. Releasing the pointer passes on ownership, so this must happen once.
    if (childToHandOver && !childAdded)
    {
        childAdded = true;
        ObjectHost::Current().AddObject(childToHandOver.release());
    }
    // An emitter that has run out is started again, so it plays for as long as its object is
    // updated.
    if (emitter && emitter->GetState() == MP_Emitter::kStopped)
        emitter->SetState(MP_Emitter::kPlaying);
    UpdateScroll();
    UpdateCells();
}

void CDrawableObject::ApplyMeshAlpha()
{
    if (meshAnimation && meshAnimation->HasTriangles())
        meshAnimation->SetColor(Color(255, 255, 255, static_cast<int32_t>(alpha * 255)));
}

void CDrawableObject::UpdateFades()
{
    if (fadingOut)
    {
        // Held at exactly 0 so that the comparison below comes true. At a rate of 0.01 a full fade
        // takes about 100 updates.
        alpha = std::max(0.0f, alpha - fadeOutRate);
        ApplyMeshAlpha();
        if (alpha == 0)
            hidden = true;
    }
    if (fadingIn)
    {
        // Held at exactly 1, which ends the fade and also lets DrawTransformed go without tinting.
        alpha = std::min(1.0f, alpha + fadeInRate);
        ApplyMeshAlpha();
        if (alpha == 1)
            fadingIn = false;
    }
}

void CDrawableObject::UpdateScroll()
{
    if (scrollSpeedU == 0 && scrollSpeedV == 0)
        return;
    scrollU = WrapScroll(scrollU + scrollSpeedU);
    scrollV = WrapScroll(scrollV + scrollSpeedV);
}

void CDrawableObject::UpdateCells()
{
    const Image* current = GetCurrentImage();
    const int cells = CellCount();
    // A delay of 0 or less does not animate.
    if (cells <= 1 || !current || !(current->frameDelay > 0))
        return;
    // Time adds up until a cell's delay is reached: with steps of 0.01 and a delay of 0.05 the
    // cell changes about every fifth update.
    frameTimer += gUpdateStep;
    // At most one turn through the cells per update: a delay too small to change the timer
    // when taken from it cannot hold the update.
    for (int step = 0; frameTimer >= current->frameDelay; ++step)
    {
        if (step == cells)
        {
            // Keeps just the part of the time below one delay, so the backlog is not carried into
            // the next update.
            frameTimer = std::fmod(frameTimer, current->frameDelay);
            break;
        }
        frameTimer -= current->frameDelay;
        frame += 1;
        // Wraps to the first cell: with 8 cells, 7 is followed by 0. ToCell and DrawTransformed
        // need frame to stay below the cell count.
        if (frame >= static_cast<float>(cells))
            frame -= static_cast<float>(cells);
    }
}

// Runs once per update while collecting: waits for the collect animation, flies with growing
// speed, then fades at the target and ends.
void CDrawableObject::UpdateCollect()
{
    if (!IsAnimationFinished())
        return;
    const float dx = collectTargetX - x, dy = collectTargetY - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    collectTime += gUpdateStep;
    const float t = collectTime;
    // The step in pixels grows with flight time: 0.15 at t = 0.1 and 6 at t = 1.
    const float step = t + 5 * t * t;
    // The scale falls with the distance left: 1 at the start, 0.8 halfway and 0.6 at the target. A
    // flight of no length goes straight to 0.6, which avoids dividing by zero.
    const float shrink = collectDistance > 0 ? distance * 0.4f / collectDistance + 0.6f : 0.6f;
    scaleX = scaleY = shrink;
    // Moves on only while the step fits into the distance left; a longer one would overshoot and
    // make the object swing around its target.
    if (step <= distance && distance > 0)
    {
        x += dx / distance * step;
        y += dy / distance * step;
        angle += t * t;
        return;
    }
    x = collectTargetX;
    y = collectTargetY;
    // At the target the distance is 0, so each later update comes here again; from full alpha the
    // fade takes about 100 updates.
    alpha -= 0.01f;
    if (alpha <= 0)
        EndCollect();
}

void CDrawableObject::EndCollect()
{
    // The host is told of the arrival once per object, because the state leaves kCollecting before
    // the call and a second call returns here.
    if (state != kCollecting)
        return;
    // Needed when the flight is cut short: the object jumps to the target from wherever it is.
    x = collectTargetX;
    y = collectTargetY;
    state = kDone;
    alpha = 0;
    ObjectHost::Current().OnCollectedObjectArrived(name);
}

// ---------------------------------------------------------------------------
// Opening and collecting

void CDrawableObject::ToggleOpen(bool withSound)
{
    ObjectHost& host = ObjectHost::Current();
    const std::string openSound = kOpenSoundFolder + name;
    const std::string closeSound = openSound + "_close";
    // Flipped before the host is told, so a callback that asks IsOpened gets the new state.
    opened = !opened;
    if (opened)
    {
        // The file check needs the ".ogg" ending, while PlaySound is given the path without it.
        if (withSound && host.FileOnDisk(openSound + ".ogg"))
            host.PlaySound(openSound);
        host.OnContainerOpened(name);
        if (openedUpChild)
            openedUpChild->Show();
        return;
    }
    // Without a "_close" sound of its own, closing plays the opening sound; with neither file it
    // is silent.
    if (withSound && host.FileOnDisk(closeSound + ".ogg"))
        host.PlaySound(closeSound);
    else if (withSound && host.FileOnDisk(openSound + ".ogg"))
        host.PlaySound(openSound);
    host.OnContainerClosed(name);
    if (openedUpChild)
        openedUpChild->Hide();
}

// Sets the child in both directions, so the picture and the child agree whatever they showed
// before.
void CDrawableObject::RestoreOpened(bool open)
{
    opened = open;
    if (openedUpChild && open)
        openedUpChild->Show();
    else if (openedUpChild)
        openedUpChild->Hide();
}

void CDrawableObject::StartCollect(float targetX, float targetY)
{
    // A repeated call during the flight is ignored, so the target and the flight time are not
    // disturbed.
    if (state != kIdle)
        return;
    state = kCollecting;
    // Replaces the animation the object had; UpdateCollect starts moving once this one has
    // finished.
    SetMeshAnimation(kCollectAnimation, false);
    collectTargetX = targetX;
    collectTargetY = targetY;
    // The full length of the flight, kept fixed as the measure for the shrinking in UpdateCollect.
    collectDistance = std::hypot(targetX - x, targetY - y);
}

// ---------------------------------------------------------------------------
// Hit tests

bool CDrawableObject::ToCell(float px, float py, int& cellX, int& cellY) const
{
    const Image* current = GetCurrentImage();
    const FloatPoint scale = GetScale();
    // A scale of 0 shows nothing and would divide by zero below.
    if (!current || scale.x == 0 || scale.y == 0)
        return false;
    // Into the object's own frame: turned back, then scaled back.
    const FloatPoint at = GetAnimatedPosition();
    const double radians = -GetAngle() * 3.14159265358979 / 180;
    const double dx = px - at.x, dy = py - at.y;
    // Undoes the drawing: the negative angle turns the point back about the centre, then the
    // division removes the scale. At scale 2, a point 20 pixels right of the centre is 10 picture
    // pixels from it.
    const double localX = (dx * std::cos(radians) - dy * std::sin(radians)) / scale.x;
    const double localY = (dx * std::sin(radians) + dy * std::cos(radians)) / scale.y;
    const int frameWidth = GetFrameWidth(), frameHeight = GetFrameHeight();
    const double inFrameX = localX + frameWidth / 2;
    const double inFrameY = localY + frameHeight / 2;
    // Tested before the cast, which would cut -0.5 to 0 and count a point just outside as inside.
    if (inFrameX < 0 || inFrameY < 0 || inFrameX >= frameWidth || inFrameY >= frameHeight)
        return false;
    const int columns = std::max(1, current->cellsAcross);
    const int cell = static_cast<int>(frame);
    // Shifts from the frame to the whole strip, which the mask covers: with 64 by 64 cells in 4
    // columns, point 32, 32 of cell 5 becomes 96, 96.
    cellX = static_cast<int>(inFrameX) + (cell % columns) * frameWidth;
    cellY = static_cast<int>(inFrameY) + (cell / columns) * frameHeight;
    return true;
}

bool CDrawableObject::HitTest(float px, float py) const
{
    if (state != kIdle || hidden || fadingOut)
        return false;
    int cellX = 0, cellY = 0;
    if (!ToCell(px, py, cellX, cellY))
        return false;
    // Fetched after the cheap checks, since getting the mask may mean making it again.
    const HitMask* mask = GetHitMask();
    return mask && mask->IsHit(cellX, cellY);
}

// Walks over this object's frame pixel by pixel and asks both hit tests, stopping at the first
// shared point. Objects that do not meet cost the whole frame, 4096 points for 64 by 64, so it is
// too slow to call freely.
bool CDrawableObject::Overlaps(const CDrawableObject& other) const
{
    // The frame's points as drawn: scaled and turned about the centre.
    const int frameWidth = GetFrameWidth(), frameHeight = GetFrameHeight();
    const FloatPoint scale = GetScale();
    const double radians = GetAngle() * 3.14159265358979 / 180;
    const int left = static_cast<int>(x) - frameWidth / 2;
    const int top = static_cast<int>(y) - frameHeight / 2;
    for (int row = top; row < top + frameHeight; ++row)
        for (int column = left; column < left + frameWidth; ++column)
        {
            // The offset from the centre is scaled and then turned, the same way as in drawing, to
            // find where this frame pixel appears on screen.
            const double dx = (column - x) * scale.x, dy = (row - y) * scale.y;
            const auto px = static_cast<float>(x + dx * std::cos(radians) - dy * std::sin(radians));
            const auto py = static_cast<float>(y + dx * std::sin(radians) + dy * std::cos(radians));
            // Both tests check state and visibility, so a hidden, collecting or fading object
            // overlaps nothing.
            if (HitTest(px, py) && other.HitTest(px, py))
                return true;
        }
    return false;
}

} // namespace Vorn
