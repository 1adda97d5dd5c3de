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
    // Forces unscaled pixel geometry; call before constructing the object.
    static void DisableScaling();

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // `preview` sees every character typed into `window` (or its children)
    // once, before the control with the focus; it cannot cancel it.
    void SetKeyPreview(QWidget* window, std::function<void(QChar)> preview);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    QPointer<QWidget> previewWindow_;
    std::function<void(QChar)> preview_;
};
