#pragma once
// The window's controls, in the shape the handlers expect: each is created at
// an exact pixel position and size, and reports its events through plain
// callbacks (OnClick, OnMouseDown, ...) that run inside Platform::RunHandler.

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

using TNotifyEvent = std::function<void()>;
using TMouseEvent = std::function<void(Qt::MouseButton button, int x, int y)>;
using TMouseMoveEvent = std::function<void(int x, int y)>;
using TKeyPressEvent = std::function<void(QChar& key)>; // set key to 0 to cancel it

// Places a control and gives it the name a screen reader announces.
void Place(QWidget* control, int left, int top, int width, int height,
           const QString& accessibleName = {});

// A page: a plain rectangle of its own colour.
class TPanel : public QWidget {
  public:
    TPanel(QWidget* parent, QRgb color);
};

// A picture drawn unscaled from the control's top-left corner and clipped to
// the control. Mouse coordinates are picture coordinates.
class TImage : public QWidget {
  public:
    explicit TImage(QWidget* parent);

    const QImage& Picture() const { return picture_; }
    // Replaces the picture (converted to 32-bit RGB for drawing and reading).
    // `bitsPerPixel` is what the picture's file held; 24 for drawings.
    void SetPicture(const QImage& picture, int bitsPerPixel = 24);
    int BitsPerPixel() const { return bitsPerPixel_; }
    // Draw on the picture in place, then call Changed() to show it.
    QImage& Canvas() { return picture_; }
    void Changed() { update(); }

    // 0x00BBGGRR of the pixel, or 0xFFFFFFFF outside the picture.
    std::uint32_t Pixel(int x, int y) const;

    bool AutoSize = false; // the control takes its picture's size

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    int bitsPerPixel_ = 24;
};

// A text label; sized to its text unless given a fixed size.
class TLabel : public QLabel {
  public:
    TLabel(QWidget* parent, const QString& caption, const QFont& font, int left, int top);
    void SetCaption(const QString& caption); // resizes when AutoSize
    void SetFontColor(QRgb color);
    bool AutoSize = true;

    // The size of the one line of plain text, as QLabel gives it, found with
    // one text layout where QLabel makes three.
    QSize sizeHint() const override;
};

// A one-line edit box; results are read-only and right-aligned.
class TEdit : public QLineEdit {
  public:
    TEdit(QWidget* parent, const QString& text, const QFont& font, QRgb textColor);
    TKeyPressEvent OnKeyPress;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A push button acting on click (release of the left button).
class TButton : public QPushButton {
  public:
    TButton(QWidget* parent, const QString& caption, const QFont& font);
    TNotifyEvent OnClick;
};

// A keypad key: acts the moment any mouse button goes down, the second press
// of a double click included.
class TSpeedButton : public QPushButton {
  public:
    TSpeedButton(QWidget* parent, const QString& caption, const QFont& font);
    TMouseEvent OnMouseDown;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A captioned group of radio items; OnClick runs only when the selected item
// changes (by mouse or keyboard), never when the selected item is clicked.
class TRadioGroup : public QGroupBox {
  public:
    TRadioGroup(QWidget* parent, const QString& caption, const QStringList& items,
                const QFont& font, int columns = 1);
    int ItemIndex() const;
    void SetItemIndex(int index); // raises OnClick when the selection changes
    QRadioButton* Item(int index) const { return buttons_.at(static_cast<size_t>(index)); }
    TNotifyEvent OnClick;

  private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

// A read-only multi-line plain text. Lines are spaced by the font's height
// without its extra leading, as in a native edit box.
class TMemo : public QTextEdit {
  public:
    TMemo(QWidget* parent, const QStringList& lines, const QFont& font);
};

// A scrolling view with a flat single-line border around one picture.
class TScrollBox : public QScrollArea {
  public:
    TScrollBox(QWidget* parent, TImage* content);
};

// ---- file dialogs ----------------------------------------------------------

// Filters are written as "text|patterns|text|patterns", the patterns apart
// by ";"; FilterIndex (from 1) is the filter chosen, before and after. A name
// typed without an extension in a save dialog takes the chosen filter's. A test
// may answer the dialog through Platform::Hooks::fileDialog instead of showing
// it, and set FilterIndex to the filter it chose.
class TFileDialog {
  public:
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString FileName;
    int FilterIndex = 1;
    bool ForSaving = false;

    bool Execute(QWidget* parent);
    // The filters' texts as the dialog shows them.
    static QStringList QtFilters(const QString& filter);
    // The patterns of the filter at `index` (from 1), empty when there is none.
    static QStringList Patterns(const QString& filter, int index);

  private:
    // The extension, with its dot, that a name without one takes.
    QString Extension() const;
};
