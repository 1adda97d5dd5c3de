#pragma once
// The application object: catches every exception that escapes an event
// handler (Qt must never see one unwind through its event loop) and lets the
// main window preview each typed character before the focused control does.

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <functional>

class TApplication : public QApplication {
  public:
    // Run before the object exists. Checks that the display Qt will use can
    // be opened, and scales the window by the desktop's whole scale factor.
    // Returns a one-line reason when the program cannot start, else empty.
    static QString PrepareDisplay();
    // Scales every window by a whole factor (1: unscaled): positions and sizes
    // stay in logical pixels, which text and style metrics follow at 96 dpi,
    // and pictures are drawn pixel for logical pixel. Call before the object
    // exists.
    static void SetScaleFactor(int factor);

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // `preview` sees every character typed into `window` (or its children)
    // once, before the control with the focus; it cannot cancel it.
    void SetKeyPreview(QWidget* window, std::function<void(QChar)> preview);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    static inline int scaleFactor_ = 1;
    QPointer<QWidget> previewWindow_;
    std::function<void(QChar)> preview_;
};
