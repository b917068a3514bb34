#pragma once

#include <array>
#include <string>
#include <vector>

namespace Vorn
{

class ButtonWidget;
class Dialog;
class FrontEndHost;
class Graphics;
class Image;
class Widget;

// Small helpers shared by the front-end screens and dialogs.

int PictureWidth(const Image* image);
int PictureHeight(const Image* image);

// A button's normal, mouse-over and pressed pictures: base, base + "_over", base + "_clicked".
std::array<std::string, 3> ButtonPictures(const std::string& base);
// Appends the three pictures of each button to paths.
void AddButtonPictures(std::vector<std::string>& paths, std::initializer_list<const char*> bases);
// Gives the button the pictures base, base + "_over" and base + "_clicked" of the image cache
// (a missing one reported), turns its hand cursor off and sizes it to its normal picture.
void DressButton(ButtonWidget& button, FrontEndHost& host, const std::string& base);
// The picture a button the dialog can disable shows meanwhile: base + "_disabled".
std::string DisabledPicture(const std::string& base);
// Gives a button its disabled picture from the image cache (a missing one reported).
void DressDisabled(ButtonWidget& button, FrontEndHost& host, const std::string& base);
// Moves the widget's top-left corner, keeping its size.
void PlaceWidget(Widget& widget, int x, int y);
// Sizes the dialog to its form picture, centres it on the screen and shows it under its id.
void ShowDialogCentred(FrontEndHost& host, int id, Dialog* dialog);
// Draws the text in the font, black, with its left edge at x (or centred on centreX).
void DrawBlackText(Graphics& graphics, FrontEndHost& host, const std::wstring& text, int x, int y);
void DrawCentredBlackText(Graphics& graphics, FrontEndHost& host, const std::wstring& text,
                          int centreX, int y);

} // namespace Vorn
