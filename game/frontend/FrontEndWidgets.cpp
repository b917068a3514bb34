/*
 * Dresses, places and draws the parts of the front-end screens, with pictures and the font taken
 * from FrontEndHost. The picture names come from one base name: ButtonPictures fixes their order,
 * and both AddButtonPictures, which lists paths, and DressButton, which fetches the images, go
 * through it so that the two agree. Sizes come from the images through PictureWidth and
 * PictureHeight, which turn a null image into 0. No state is kept here; the helpers change the
 * widget, dialog, graphics or list passed in.
 */
#include "game/frontend/FrontEndWidgets.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "game/frontend/FrontEndHost.h"

namespace Vorn
{

int PictureWidth(const Image* image)
{
    return image ? image->width : 0;
}

int PictureHeight(const Image* image)
{
    return image ? image->height : 0;
}

std::array<std::string, 3> ButtonPictures(const std::string& base)
{
    return {base, base + "_over", base + "_clicked"};
}

void AddButtonPictures(std::vector<std::string>& paths, std::initializer_list<const char*> bases)
{
    for (const char* base : bases)
        for (const std::string& path : ButtonPictures(base))
            paths.push_back(path);
}

void DressButton(ButtonWidget& button, FrontEndHost& host, const std::string& base)
{
    const auto pictures = ButtonPictures(base);
    button.normalImage = host.GetImage(pictures[0], true);
    button.overImage = host.GetImage(pictures[1], true);
    button.downImage = host.GetImage(pictures[2], true);
    button.doFinger = false;
    // The position is kept and only the size changes, so a button may be placed before or after
    // dressing. Without a normal picture the button becomes 0 by 0.
    button.Resize(button.x, button.y, PictureWidth(button.normalImage),
                  PictureHeight(button.normalImage));
}

std::string DisabledPicture(const std::string& base)
{
    return base + "_disabled";
}

void DressDisabled(ButtonWidget& button, FrontEndHost& host, const std::string& base)
{
    button.disabledImage = host.GetImage(DisabledPicture(base), true);
}

void PlaceWidget(Widget& widget, int x, int y)
{
    widget.Resize(x, y, widget.width, widget.height);
}

void ShowDialogCentred(FrontEndHost& host, int id, Dialog* dialog)
{
    const int w = PictureWidth(dialog->componentImage);
    const int h = PictureHeight(dialog->componentImage);
    // The margin is split in two: a form 300 wide on a screen 800 wide would start at x = 250. The
    // dialog must already have its componentImage, since the size is read from it.
    dialog->Resize((FrontEndHost::kScreenWidth - w) / 2, (FrontEndHost::kScreenHeight - h) / 2, w,
                   h);
    host.AddGameDialog(id, dialog);
}

void DrawBlackText(Graphics& graphics, FrontEndHost& host, const std::wstring& text, int x, int y)
{
    Font* font = host.SimpleFont();
    if (!font)
        return;
    graphics.SetTextFont(font);
    graphics.SetDrawColor(Color(0, 0, 0));
    graphics.DrawText(text, x, y);
}

void DrawCentredBlackText(Graphics& graphics, FrontEndHost& host, const std::wstring& text,
                          int centreX, int y)
{
    Font* font = host.SimpleFont();
    // Half the measured width is taken off: a text 81 wide centred on 200 starts at 200 - 40 =
    // 160.
    if (font)
        DrawBlackText(graphics, host, text, centreX - font->MeasureText(text) / 2, y);
}

} // namespace Vorn
