/*
 * Drives the main window through clicks and typed keys and checks its start state, page switching,
 * building of pages on first use, and error reporting. Most tests take the window from Form() and
 * reach its controls through Ui; the early and late comparison creates windows of its own.
 * VisiblePages turns the five page pointers into a list of those on screen, which tests compare
 * with a one-element list. A page pointer stays null until its page is reached, so it has to be
 * read after the click that may build it.
 */
#include "../support/UiTest.h"

#include "about/AboutPage.h"
#include "bands/ColorCodePage.h"
#include "foundation/platform/Platform.h"
#include "photo/PhotoPage.h"
#include "seriesparallel/SeriesParallelPage.h"
#include "smd/SmdPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include <functional>
#include <random>
#include <stdexcept>

namespace {

using Shell = UiTest;

// A page not built yet is not visible either.
std::vector<QWidget*> VisiblePages(TForm3& f) {
    auto& window = Ui(f);
    std::vector<QWidget*> shown;
    // The five pointers have different class types, and a braced list needs one, hence the casts;
    // a null pointer stays null through its cast and is skipped below.
    for (QWidget* page :
         {static_cast<QWidget*>(window.Panel1), static_cast<QWidget*>(window.Panel2),
          static_cast<QWidget*>(window.Panel3), static_cast<QWidget*>(window.Panel4),
          static_cast<QWidget*>(window.Panel5)})
        if (page && page->isVisible()) shown.push_back(page);
    return shown;
}

TEST_F(Shell, StartsOnTheColorCodePageWithAFixedClientArea) {
    TForm3& f = Form();
    auto& window = Ui(f);
    EXPECT_EQ(f.windowTitle(), "Bandwise");
    EXPECT_EQ(f.size(), QSize(1008, 729));
    EXPECT_EQ(f.minimumSize(), f.maximumSize()); // cannot be resized
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(State(f).VersionText, "11");
    ASSERT_EQ(VisiblePages(f), std::vector<QWidget*>{window.Panel1});
    // The page takes what the navigation bar leaves of the client width: 1008 - 304 = 704.
    EXPECT_EQ(window.Panel1->geometry(), QRect(304, 0, 704, 729));
    EXPECT_EQ(window.Image22->geometry(), QRect(0, 0, 304, 729));
    // isVisible() is also false for a child of a hidden window. Panel1 was asserted visible above,
    // so the window is shown and false here means that the picture itself is hidden.
    for (TImage* hidden : {window.resistor, window.colors, window.mici, window.mari})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(window.Panel1->palette().color(QPalette::Window), QColor(0xCE, 0xCE, 0xCE));
}

TEST_F(Shell, DialogsStartInTheDataFolder) {
    TForm3& f = Form();
    auto& window = Ui(f);
    // Compared as exact text, so the separator at the end is part of what is checked.
    const QString expected = home.path() + "/Documents/Corvane/Bandwise/";
    EXPECT_EQ(State(f).DataFolder, expected);
    EXPECT_EQ(window.OpenPictureDialog1->InitialDir, expected);
    EXPECT_EQ(window.SavePictureDialog1->InitialDir, expected);
    EXPECT_EQ(window.SavePictureDialog1->Title, "Save picture");
    // Each filter shows its text once, and keeps every pattern.
    EXPECT_EQ(TFileDialog::QtFilters(window.SavePictureDialog1->Filter),
              (QStringList{"JPEG Image File (*.jpg)", "Bitmaps (*.bmp)"}));
    EXPECT_EQ(TFileDialog::QtFilters(window.OpenPictureDialog1->Filter),
              (QStringList{"All (*.jpg;*.jpeg;*.bmp;)", "JPEG Image File (*.jpg)",
                           "JPEG Image File (*.jpeg)", "Bitmaps (*.bmp)"}));
    // Filter entries count from 1. The first one's pattern text ends in a semicolon, which must
    // not yield an empty fourth pattern.
    EXPECT_EQ(TFileDialog::Patterns(window.OpenPictureDialog1->Filter, 1),
              (QStringList{"*.jpg", "*.jpeg", "*.bmp"}));
    EXPECT_EQ(TFileDialog::Patterns(window.OpenPictureDialog1->Filter, 4), QStringList{"*.bmp"});
    // The filter has four entries, so 5 lies past the end and gives an empty list.
    EXPECT_EQ(TFileDialog::Patterns(window.OpenPictureDialog1->Filter, 5), QStringList{});
}

TEST_F(Shell, EverySequenceOfClicksLeavesOnePageAt304) {
    TForm3& f = Form();
    auto& window = Ui(f);
    // Each button's page, read after the click that may have built it.
    const std::pair<TButton*, TPanel* (*)(TForm3&)> buttons[] = {
        {window.SpeedButton27, [](TForm3& f) -> TPanel* { return Ui(f).Panel1; }},
        {window.SpeedButton28, [](TForm3& f) -> TPanel* { return Ui(f).Panel3; }},
        {window.SpeedButton29, [](TForm3& f) -> TPanel* { return Ui(f).Panel2; }},
        {window.SpeedButton30, [](TForm3& f) -> TPanel* { return Ui(f).Panel4; }},
        {window.SpeedButton31, [](TForm3& f) -> TPanel* { return Ui(f).Panel5; }}};
    // The fixed seed gives the same sequence of clicks on every run, so the click number in a
    // failure message can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        const auto& [button, pageOf] = buttons[random() % 5];
        Click(button);
        TPanel* page = pageOf(f);
        ASSERT_NE(page, nullptr) << "click " << i;
        ASSERT_EQ(VisiblePages(f), std::vector<QWidget*>{page}) << "click " << i;
        ASSERT_EQ(page->pos(), QPoint(304, 0));
    }
}

// Only the Color Code page is built at start; the others are built once, the
// first time they are shown, and typing does not build the SMD page.
TEST_F(Shell, HiddenPagesAreBuiltWhenFirstShown) {
    TForm3& f = Form();
    auto& window = Ui(f);
    EXPECT_EQ(window.Panel2, nullptr);
    EXPECT_EQ(window.Panel3, nullptr);
    EXPECT_EQ(window.Panel4, nullptr);
    EXPECT_EQ(window.Panel5, nullptr);
    // Searches all descendants, hidden ones included, so false means that the control does not
    // exist rather than that it is out of sight.
    const auto named = [&f](const char* name) {
        for (const QWidget* w : f.findChildren<QWidget*>())
            if (w->accessibleName() == QLatin1String(name)) return true;
        return false;
    };
    for (const char* control : {"Chip", "Photo", "Series circuit", "Bandwise icon"})
        EXPECT_FALSE(named(control)) << control;
    // FormKeyPress feeds state.SmdCodeEntry, which is a member of the window, so typed characters
    // have a place to go while Panel2 is still null.
    Type(&f, "47\r");
    EXPECT_EQ(window.Panel2, nullptr);

    // The lambdas read the pointers through the window reference when called, so they see what a
    // click has just stored.
    const std::pair<TButton*, std::function<TPanel*()>> buttons[] = {
        {window.SpeedButton29, [&] { return window.Panel2; }},
        {window.SpeedButton28, [&] { return window.Panel3; }},
        {window.SpeedButton30, [&] { return window.Panel4; }},
        {window.SpeedButton31, [&] { return window.Panel5; }}};
    for (const auto& [button, pageNow] : buttons) {
        Click(button);
        TPanel* page = pageNow();
        ASSERT_NE(page, nullptr) << button->text().toStdString();
        EXPECT_TRUE(page->isVisible());
        // Going to the Color Code page and back sends the button through its page function a
        // second time; the same pointer shows that the existing page was returned.
        Click(window.SpeedButton27);
        Click(button);
        EXPECT_EQ(pageNow(), page) << "built once";
    }
}

// A page built while the window is shown looks as one built with the window.
TEST_F(Shell, APageBuiltLateLooksAsOneBuiltAtStart) {
    // Each call makes its own window and destroys it on return, so the two runs share no pages.
    auto pictures = [](bool builtAtStart) {
        TForm3 f;
        // Reaching the pages before show() builds them under a window that is still hidden.
        // Otherwise each is built by its click below, with the window already shown.
        if (builtAtStart) {
            Panel2(f);
            Panel3(f);
            Panel4(f);
            Panel5(f);
        }
        f.show();
        std::vector<QImage> seen;
        for (TButton* button :
             {Ui(f).SpeedButton29, Ui(f).SpeedButton28, Ui(f).SpeedButton30, Ui(f).SpeedButton31}) {
            Click(button);
            seen.push_back(f.grab().toImage());
        }
        return seen;
    };
    const std::vector<QImage> early = pictures(true), late = pictures(false);
    ASSERT_EQ(late.size(), early.size());
    for (std::size_t i = 0; i < late.size(); ++i)
        EXPECT_EQ(late[i], early[i]) << "page " << i;
    // Guards the comparison above: if the clicks changed nothing, all pictures would be equal and
    // the loop would pass without proving anything.
    EXPECT_NE(late[0], late[1]); // the pages do differ
}

TEST_F(Shell, AboutTitleIsRebuiltOnEveryClick) {
    TForm3& f = Form();
    auto& window = Ui(f);
    Click(window.SpeedButton31);
    EXPECT_EQ(Ui(*window.Panel5).Label52->text(), "Bandwise 1.1");
    Click(window.SpeedButton27);
    Click(window.SpeedButton31);
    // This click comes while the page is already shown. ShowTitle runs again, and the text must be
    // replaced, not added to.
    Click(window.SpeedButton31);
    EXPECT_EQ(Ui(*window.Panel5).Label52->text(), "Bandwise 1.1");
}

// An object whose event handler fails, as a handler reached straight from the
// event loop would.
class FailingObject : public QObject {
  public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Disk on fire");
        return QObject::event(e);
    }
};

// Two routes are tried: a throwing OnClick, and a throwing event() reached through sendEvent. Both
// must end in errorReports with a full stop added to the message.
TEST_F(Shell, AFailingHandlerIsReportedAndTheNextEventRuns) {
    TForm3& f = Form();
    auto& window = Ui(f);
    auto* failing = new TButton(window.Panel1, "fail", f.font());
    failing->OnClick = [] { throw std::runtime_error("Cannot open \"x.jpg\""); };
    // A child created after its parent was shown stays hidden until it is shown itself.
    failing->show();
    Click(failing);
    ASSERT_EQ(errorReports, QStringList{"Cannot open \"x.jpg\"."});

    FailingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers before it returns and does not take ownership, so both objects can live
    // on the stack and the report can be checked on the next line.
    QCoreApplication::sendEvent(&object, &event);
    ASSERT_EQ(errorReports.size(), 2);
    EXPECT_EQ(errorReports[1], "Disk on fire.");

    Click(window.SpeedButton30); // the program goes on
    EXPECT_TRUE(window.Panel4->isVisible());
    // Text that already ends in a full stop gets no second one.
    EXPECT_EQ(Platform::WithFullStop("Done."), "Done.");
}

} // namespace
