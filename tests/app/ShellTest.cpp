/*
 * Drives the main window through simulated clicks and checks what surrounds the pages: the
 * start-up state, the file dialogs, page switching and error reporting. Each fixture test takes
 * the window from Form, reaches its widgets through Ui and acts on them with Click. VisiblePages
 * turns the state of the five panels into a list, so one comparison proves both that the right
 * page shows and that the others do not. Exceptions thrown by handlers are expected in
 * errorReports, in order of arrival.
 */
#include "../support/UiTest.h"

#include "about/AboutPage.h"
#include "app/platform/Platform.h"
#include "bands/ColorCodePage.h"
#include "photo/PhotoPage.h"
#include "seriesparallel/SeriesParallelPage.h"
#include "smd/SmdPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include <random>
#include <stdexcept>

namespace {

using Shell = UiTest;

// isVisible is true only when the ancestors are shown too, so on a hidden window the list is
// empty. The order is that of the panels, not of the clicks.
std::vector<QWidget*> VisiblePages(TForm3& f) {
    auto& window = Ui(f);
    std::vector<QWidget*> shown;
    for (QWidget* page :
         {static_cast<QWidget*>(window.Panel1), static_cast<QWidget*>(window.Panel2),
          static_cast<QWidget*>(window.Panel3), static_cast<QWidget*>(window.Panel4),
          static_cast<QWidget*>(window.Panel5)})
        if (page->isVisible()) shown.push_back(page);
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
    // The page starts where the 304-pixel navigation bar ends, and 304 + 704 fills the client
    // width of 1008.
    EXPECT_EQ(window.Panel1->geometry(), QRect(304, 0, 704, 729));
    EXPECT_EQ(window.Image22->geometry(), QRect(0, 0, 304, 729));
    for (TImage* hidden : {window.resistor, window.colors, window.mici, window.mari})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(window.Panel1->palette().color(QPalette::Window), QColor(0xCE, 0xCE, 0xCE));
}

TEST_F(Shell, DialogsStartInTheDataFolder) {
    TForm3& f = Form();
    auto& window = Ui(f);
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
    // Filter positions count from 1: 1 is the combined entry, 4 the bitmaps, and 5 lies past the
    // end and gives an empty list. The semicolon that ends the combined entry must not produce an
    // empty pattern.
    EXPECT_EQ(TFileDialog::Patterns(window.OpenPictureDialog1->Filter, 1),
              (QStringList{"*.jpg", "*.jpeg", "*.bmp"}));
    EXPECT_EQ(TFileDialog::Patterns(window.OpenPictureDialog1->Filter, 4), QStringList{"*.bmp"});
    EXPECT_EQ(TFileDialog::Patterns(window.OpenPictureDialog1->Filter, 5), QStringList{});
}

TEST_F(Shell, EverySequenceOfClicksLeavesOnePageAt304) {
    TForm3& f = Form();
    auto& window = Ui(f);
    // The pairs do not follow the numbering: SpeedButton28 opens Panel3 and SpeedButton29 opens
    // Panel2.
    const std::pair<TButton*, TPanel*> buttons[] = {{window.SpeedButton27, window.Panel1},
                                                    {window.SpeedButton28, window.Panel3},
                                                    {window.SpeedButton29, window.Panel2},
                                                    {window.SpeedButton30, window.Panel4},
                                                    {window.SpeedButton31, window.Panel5}};
    // The fixed seed repeats the same 60 clicks on each run, so the click number in a failure
    // message can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        const auto& [button, page] = buttons[random() % 5];
        Click(button);
        ASSERT_EQ(VisiblePages(f), std::vector<QWidget*>{page}) << "click " << i;
        ASSERT_EQ(page->pos(), QPoint(304, 0));
    }
}

TEST_F(Shell, AboutTitleIsRebuiltOnEveryClick) {
    TForm3& f = Form();
    auto& window = Ui(f);
    Click(window.SpeedButton31);
    // VersionText holds "11", which the title shows as 1.1.
    EXPECT_EQ(Ui(*window.Panel5).Label52->text(), "Bandwise 1.1");
    Click(window.SpeedButton27);
    Click(window.SpeedButton31);
    // This second click in a row arrives while the page is already open; a title that was appended
    // to instead of rebuilt would grow here.
    Click(window.SpeedButton31);
    EXPECT_EQ(Ui(*window.Panel5).Label52->text(), "Bandwise 1.1");
}

// An object whose event handler fails, as a handler reached straight from the
// event loop would.
class FailingObject : public QObject {
  public:
    // Only the User event throws; other events keep the normal QObject handling.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Disk on fire");
        return QObject::event(e);
    }
};

TEST_F(Shell, AFailingHandlerIsReportedAndTheNextEventRuns) {
    TForm3& f = Form();
    auto& window = Ui(f);
    auto* failing = new TButton(window.Panel1, "fail", f.font());
    failing->OnClick = [] { throw std::runtime_error("Cannot open \"x.jpg\""); };
    // A child widget added to a parent that is already visible stays hidden until it is shown
    // itself.
    failing->show();
    Click(failing);
    // The report is the exception text with a full stop added, here after the closing quote.
    ASSERT_EQ(errorReports, QStringList{"Cannot open \"x.jpg\"."});

    FailingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the report is ready for the next check.
    QCoreApplication::sendEvent(&object, &event);
    ASSERT_EQ(errorReports.size(), 2);
    EXPECT_EQ(errorReports[1], "Disk on fire.");

    Click(window.SpeedButton30); // the program goes on
    EXPECT_TRUE(window.Panel4->isVisible());
    // Text that already ends in a full stop does not get a second one.
    EXPECT_EQ(Platform::WithFullStop("Done."), "Done.");
}

} // namespace
