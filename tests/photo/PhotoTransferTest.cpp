// Photos dropped on the page or pasted into it, and the photo's hint.
#include "PhotoPageFixture.h"
#include "PictureFixtures.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include <memory>

namespace {

const QString kNot24 = QStringLiteral("Image error: This is not a 24-bit color image\"!");

std::unique_ptr<QMimeData> Files(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

class PhotoTransfer : public PhotoPageTest {
  protected:
    // Drags `data` onto `target` and drops it there if the drag is taken;
    // says whether it was (the cursor shows a refusal otherwise).
    bool Drop(QWidget* target, const QMimeData& data, QPoint at = {10, 10}) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
        return true;
    }
    void PressCtrlV() { QTest::keyClick(&Form(), Qt::Key_V, Qt::ControlModifier); }
    void PickBrown() { Press(Entry().Rows[1], 30, 10); }
};

// Whatever Load says of a file, a drop of the same file says too; the band
// picks stay as they were.
TEST_F(PhotoTransfer, DroppedFileLoadsAsLoadDoes) {
    const QImage sample = PageUi().Image11->Picture();
    PickBrown();
    const QString small = Write("small.bmp", QuadrantBmp(400, 200, 24));
    const QString grey = Write("grey.BMP", QuadrantBmp(640, 480, 8));
    const QString fine = Write("fine.jpeg", JpegFile(QuadrantPicture(700, 500), bw_fixture_rgb));
    struct Case {
        QString path;
        QWidget* target;
        QStringList said;
    };
    const Case cases[] = {
        {small, PageUi().ScrollBox1->viewport(), {kTooSmall}},
        {grey, &Page(), {kNot24}},
        {fine, PageUi().Image11, {}},
        {small, Entry().ValueField, {kTooSmall}}, // anywhere on the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.clear();
        Load(c.path);
        const QStringList loaded = MessageTexts();
        const QImage shown = PageUi().Image11->Picture();
        EXPECT_EQ(loaded, c.said);
        PageUi().Image11->SetPicture(sample); // so the drop has something to replace
        messages.clear();
        EXPECT_TRUE(Drop(c.target, *Files({c.path})));
        EXPECT_EQ(MessageTexts(), loaded);
        EXPECT_EQ(PageUi().Image11->Picture(), shown);
        EXPECT_EQ(Picked(), std::vector<TBandColor>{bcBrown});
    }
    // A damaged file is reported as Load reports it, and replaces nothing.
    const QString broken = Write("broken.jpg", QuadrantBmp(600, 400, 24));
    const QImage before = PageUi().Image11->Picture();
    EXPECT_TRUE(Drop(PageUi().Image11, *Files({broken})));
    ASSERT_EQ(errorReports.size(), 1);
    EXPECT_TRUE(errorReports[0].contains(QDir::toNativeSeparators(broken)));
    EXPECT_EQ(PageUi().Image11->Picture(), before);
}

TEST_F(PhotoTransfer, DropsOfAnythingElseAreRefused) {
    const QImage sample = PageUi().Image11->Picture();
    const QString text = Write("notes.txt", "a text");
    const QString bmp = Write("a.bmp", QuadrantBmp(600, 400, 24));
    auto plain = std::make_unique<QMimeData>();
    plain->setText(bmp);
    auto web = std::make_unique<QMimeData>();
    web->setUrls({QUrl("https://example.com/a.jpg")});
    const QMimeData* refused[] = {Files({text}).release(), Files({bmp, bmp}).release(),
                                  Files({Write("a.png", "x")}).release(), plain.release(),
                                  web.release()};
    for (const QMimeData* data : refused) {
        EXPECT_FALSE(Drop(PageUi().ScrollBox1->viewport(), *data));
        delete data;
    }
    EXPECT_EQ(PageUi().Image11->Picture(), sample);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errorReports.isEmpty());
}

TEST_F(PhotoTransfer, PasteLoadsACopiedFileOrShowsAPicture) {
    Page();
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    PickBrown();
    QClipboard* clipboard = QApplication::clipboard();

    clipboard->setMimeData(Files({Write("copied.bmp", QuadrantBmp(400, 200, 24))}).release());
    PressCtrlV();
    EXPECT_EQ(MessageTexts(), QStringList{kTooSmall});
    EXPECT_EQ(PageUi().Image11->Picture().size(), QSize(400, 200));

    // GNOME's file manager names the file in a format of its own.
    auto gnome = std::make_unique<QMimeData>();
    gnome->setData("x-special/gnome-copied-files",
                   "copy\n" + QUrl::fromLocalFile(Write("g.jpg", JpegFile(QuadrantPicture(600, 400),
                                                                          bw_fixture_gray)))
                                  .toEncoded());
    clipboard->setMimeData(gnome.release());
    messages.clear();
    PressCtrlV();
    EXPECT_EQ(MessageTexts(), QStringList{kNot24});
    EXPECT_EQ(PageUi().Image11->BitsPerPixel(), 8);

    // A screenshot: shown as a 24-bit photo, whatever its own format.
    QImage shot = QuadrantPicture(640, 480).convertToFormat(QImage::Format_ARGB32);
    clipboard->setImage(shot);
    messages.clear();
    PressCtrlV();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(PageUi().Image11->Picture().size(), QSize(640, 480));
    EXPECT_EQ(PageUi().Image11->BitsPerPixel(), 24);
    EXPECT_EQ(PageUi().Image11->Pixel(600, 10), 0x00C800u); // green quadrant
    EXPECT_EQ(PageUi().Image10->Picture(), PageUi().Image11->Picture());
    clipboard->setImage(QuadrantPicture(320, 240));
    PressCtrlV();
    EXPECT_EQ(MessageTexts(), QStringList{kTooSmall});

    // Nothing to paste: a beep. On another page Ctrl+V is not the photo's.
    clipboard->setText("words");
    PressCtrlV();
    EXPECT_EQ(beeps, 1);
    clipboard->setImage(QuadrantPicture(700, 500));
    Click(Ui(Form()).SpeedButton27);
    PressCtrlV();
    EXPECT_EQ(PageUi().Image11->Picture().size(), QSize(320, 240));
    EXPECT_EQ(Picked(), std::vector<TBandColor>{bcBrown});
    EXPECT_TRUE(errorReports.isEmpty());
}

TEST_F(PhotoTransfer, HintNamesEveryGestureInShortLinesInsideTheWindow) {
    TImage* photo = PageUi().Image11;
    const QString hint = photo->toolTip();
    for (const char* gesture : {"Drag", "Double-click", "Right-click", "Drop", "paste"})
        EXPECT_TRUE(hint.contains(gesture)) << gesture;
    for (const QString& line : hint.split('\n'))
        EXPECT_LE(line.size(), 42) << line.toStdString();
    // At the view's lower right corner, the tip stays inside the window,
    // also where the screen would have room for it beyond the window.
    Form().move(-300, 0);
    QCoreApplication::processEvents();
    const QPoint at = photo->mapFrom(PageUi().ScrollBox1, QPoint(495, 295));
    QHelpEvent help(QEvent::ToolTip, at, photo->mapToGlobal(at));
    QApplication::sendEvent(photo, &help);
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr);
    const QRect window(Form().mapToGlobal(QPoint(0, 0)), Form().size());
    EXPECT_TRUE(window.contains(tip->geometry())) << tip->geometry().x() << "," << tip->width();
    QToolTip::hideText();
}

} // namespace
