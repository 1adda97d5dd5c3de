// Picture Analyzer page: the colour under the mouse, over the photo and over
// the swatch rows. Each reading is one pixel read and four label updates.
#include "app/TForm3.h"
#include "app/core/NumberText.h"
#include "photo/core/ColorName.h"

void TForm3::Image11MouseMove(int X, int Y) {
    PixelColor = Image11->Pixel(X, Y);
    ShowPixelColor();
}

void TForm3::Image11MouseDown(Qt::MouseButton, int X, int Y) {
    Image11MouseMove(X, Y);
}

// A swatch row reads its own picture, the whole strip, also where the row is
// narrower than the strip.
void TForm3::Image13MouseMove(int X, int Y) {
    PixelColor = Image13->Pixel(X, Y);
    ShowPixelColor();
}
void TForm3::Image14MouseMove(int X, int Y) {
    PixelColor = Image14->Pixel(X, Y);
    ShowPixelColor();
}
void TForm3::Image15MouseMove(int X, int Y) {
    PixelColor = Image15->Pixel(X, Y);
    ShowPixelColor();
}
void TForm3::Image16MouseMove(int X, int Y) {
    PixelColor = Image16->Pixel(X, Y);
    ShowPixelColor();
}
void TForm3::Image17MouseMove(int X, int Y) {
    PixelColor = Image17->Pixel(X, Y);
    ShowPixelColor();
}
void TForm3::Image18MouseMove(int X, int Y) {
    PixelColor = Image18->Pixel(X, Y);
    ShowPixelColor();
}

void TForm3::ShowPixelColor() {
    PixelRed = int(PixelColor & 0xFF);
    PixelGreen = int((PixelColor >> 8) & 0xFF);
    PixelBlue = int((PixelColor >> 16) & 0xFF);
    Label28->SetCaption(IntegerText(PixelRed));
    Label29->SetCaption(IntegerText(PixelGreen));
    Label30->SetCaption(IntegerText(PixelBlue));
    Label58->SetCaption(NamePixelColor(PixelRed, PixelGreen, PixelBlue));
}
