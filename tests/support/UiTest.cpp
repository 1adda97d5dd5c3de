/*
 * Gives each window test a fixed decimal separator, recorded desktop hooks and a main window made
 * on demand. SetUp installs hooks that write into the fixture's own fields, Form builds and shows
 * the window once, and the helpers send it mouse and key input. Type and MoveHeld deliver their
 * events before they return, so a test can check the outcome at once.
 */
#include "UiTest.h"

#include "foundation/core/NumberText.h"
#include "foundation/platform/Application.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

void UiTest::SetUp() {
    SetDecimalSeparatorForTesting('.');
    hooks_.emplace(Platform::Hooks{
        .beep = [this] { ++beeps; },
        .openWebAddress = [this](const QString& address) { openedAddresses << address; },
        .message =
            [this](const QString& text, const QString& caption, Platform::MessageButtons buttons) {
                messages.push_back({text, caption, buttons});
                // Only a Yes/No question gets the answer the test has set.
                return buttons == Platform::MessageButtons::YesNo ? nextAnswer
                                                                  : Platform::MessageAnswer::Ok;
            },
        .errorReport = [this](const QString& text) { errorReports << text; },
        .documentsFolder = [this] { return home.path() + "/Documents"; },
        .fileDialog =
            [this](TFileDialog& dialog) {
                ++dialogsShown;
                if (dialogFilter) dialog.FilterIndex = dialogFilter;
                return dialogAnswer;
            },
    });
}

void UiTest::TearDown() {
    // The window goes first, so that anything its destruction calls still finds the hooks in
    // place.
    form_.reset();
    hooks_.reset();
    SetDecimalSeparatorForTesting(QChar());
}

TForm3& UiTest::Form() {
    if (!form_) {
        form_ = std::make_unique<TForm3>(static_cast<TApplication*>(qApp));
        form_->show();
    }
    return *form_;
}

void UiTest::Press(QWidget* control, int x, int y, Qt::MouseButton button) {
    QTest::mousePress(control, button, Qt::NoModifier, QPoint(x, y));
    QTest::mouseRelease(control, button, Qt::NoModifier, QPoint(x, y));
}

void UiTest::Move(QWidget* control, int x, int y) {
    QTest::mouseMove(control, QPoint(x, y));
}

void UiTest::MoveHeld(QWidget* control, int x, int y) {
    const QPointF at(x, y);
    QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

void UiTest::Type(QWidget* control, const QString& text) {
    for (QChar c : text) {
        // Qt's codes for letters equal their upper-case characters, so "r" is sent as Key_R with
        // the text "r". Return and Backspace have codes of their own and are mapped by hand.
        const int key = c == QChar(13)  ? int(Qt::Key_Return)
                        : c == QChar(8) ? int(Qt::Key_Backspace)
                                        : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &release);
    }
}

void UiTest::Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}
