#pragma once
// A fixture for window tests: a fresh main window per test, with the desktop
// hooks (beep, message boxes, error report, browser, file dialogs, Documents
// folder) answered and recorded instead of shown, for the test's length.

#include "TestAccess.h"
#include "foundation/platform/Controls.h"
#include "foundation/platform/Platform.h"
#include "window/TForm3.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

struct ShownMessage {
    QString text;
    QString caption;
    Platform::MessageButtons buttons;
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The form is made on first use, so a test may set hooks before FormCreate.
    TForm3& Form();

    // Presses a mouse button on a control at a point given in its own pixels.
    static void Press(QWidget* control, int x, int y, Qt::MouseButton button = Qt::LeftButton);
    static void Move(QWidget* control, int x, int y);
    // A move delivered to the control itself, as while a button is held down
    // on it: the point may lie outside the control.
    static void MoveHeld(QWidget* control, int x, int y);
    // Types text into a control as key presses through the application.
    static void Type(QWidget* control, const QString& text);
    static void Click(QWidget* button);

    int beeps = 0;
    QStringList errorReports;
    std::vector<ShownMessage> messages;
    Platform::MessageAnswer nextAnswer = Platform::MessageAnswer::Yes;
    QStringList openedAddresses;
    QString dialogAnswer; // file the next file dialog returns; empty cancels
    int dialogFilter = 0; // the filter chosen in it (from 1); 0 keeps the dialog's
    int dialogsShown = 0;
    QTemporaryDir home;

  private:
    std::optional<Platform::ScopedHooks> hooks_;
    std::unique_ptr<TForm3> form_;
};
