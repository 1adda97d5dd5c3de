/*
 * Lays out the Help / About page and answers its two buttons. The constructor places the controls
 * at fixed coordinates, and the title holds only the program name until ShowTitle adds the
 * version. Visit opens the help page. Check fetches the version file, has JudgeVersionReply weigh
 * it against VersionText and shows one message per verdict, opening the download page only after a
 * Yes. The title and the check read the same VersionText, which is a reference to the window's
 * string and not a copy.
 */
#include "about/AboutPage.h"

#include "foundation/core/UpdateCheck.h"
#include "foundation/platform/Fonts.h"
#include "foundation/platform/Platform.h"
#include "foundation/web/WebSite.h"
#include "foundation/widgets/StoredPicture.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// A picture drawn with the colour of its bottom-left pixel left out, so the
// page shows through around the icon.
class TTransparentImage : public TImage {
  public:
    using TImage::TImage;

  protected:
    // The colour is cleared in a copy made anew for each paint, so the stored picture keeps its
    // own pixels. Drawing is unscaled from the top-left corner: whatever part of the picture lies
    // beyond the widget is cut off, and a null picture draws nothing.
    void paintEvent(QPaintEvent* event) override {
        const QImage& picture = Picture();
        if (picture.isNull()) return;
        // ARGB32 stores each pixel as one QRgb, which the cast below depends on, and it has the
        // alpha channel that cleared pixels need.
        QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
        // The match is exact: a pixel one step off in a single channel stays visible, while a
        // matching pixel inside the icon is cleared too.
        const QRgb clear = picture.pixel(0, picture.height() - 1);
        for (int y = 0; y < shown.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if (line[x] == clear) line[x] = 0;
        }
        QPainter painter(this);
        // Source and target use the same coordinates, so one rectangle, limited to the picture,
        // serves for both.
        const QRect area = event->rect() & shown.rect();
        painter.drawImage(area.topLeft(), shown, area);
    }
};

const QStringList kDescription = {
    QStringLiteral("This utility helps you obtain the value of different resistors from their "
                   "color codes, to "),
    QStringLiteral("easily identify the colors from resistors in a picture and to find out the "
                   "values of the "),
    QStringLiteral("SMD-type resistors. You can also calculate the total resistance of a circuit "
                   "made of two "),
    QStringLiteral("resistors connected in series or in parallel."),
};

const QString kMore =
    QStringLiteral("It also reads the bands off a photo and finds the parts that make a value.");

const QString kChecking = QStringLiteral("Checking");

} // namespace

// The member VersionText binds to the caller's string, so that string must live as long as the
// page reads it; a temporary would leave the reference dangling.
TAboutPage::TAboutPage(QWidget* window, const QString& VersionText)
    : TPanel(window, qRgb(0xDE, 0xDE, 0xDE)), VersionText(VersionText) {
    setAccessibleName(QStringLiteral("Help / About"));
    const QFont font = CalibriFont(16);

    ui.Image21 = new TTransparentImage(this);
    ui.Image21->SetPicture(StoredPicture(QStringLiteral("icon")));
    Place(ui.Image21, 72, 56, 64, 64, QStringLiteral("Bandwise icon"));

    ui.Label52 = new TLabel(this, QStringLiteral("Bandwise"), CalibriFont(21, true), 170, 60);
    ui.Label52->SetFontColor(qRgb(0x1E, 0x37, 0x66));
    ui.Label53 = new TLabel(this, QStringLiteral("Copyright © 2026 Corvane. All rights reserved."),
                            font, 172, 96);

    ui.Memo1 = new TMemo(this, kDescription, font);
    // Starting from the memo's own palette leaves its other colour roles as they were.
    QPalette palette = ui.Memo1->palette();
    palette.setColor(QPalette::Base, QColor(0xE9, 0xEC, 0xEF));
    palette.setColor(QPalette::Text, QColor(0x59, 0x36, 0x85));
    ui.Memo1->setPalette(palette);
    // With both bars off nothing hints at hidden text, so the description has to fit the 585 by 87
    // box.
    ui.Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Place(ui.Memo1, 72, 147, 585, 87, QStringLiteral("Description"));
    // The description is kept as it has always read; what came later is
    // said below it.
    ui.MoreLabel = new TLabel(this, kMore, font, 72, 242);
    ui.MoreLabel->SetFontColor(qRgb(0x59, 0x36, 0x85));

    ui.Label54 = new TLabel(this, QStringLiteral("Program help page"), font, 72, 281);
    ui.Button10 = new TButton(this, QStringLiteral("Visit"), font);
    Place(ui.Button10, 243, 271, 121, 48, QStringLiteral("Visit"));
    ui.Button10->OnClick = [this] { Button10Click(); };

    ui.Label57 = new TLabel(this, QStringLiteral("New version"), font, 74, 444);
    ui.Button1 = new TButton(this, QStringLiteral("Check"), font);
    Place(ui.Button1, 243, 433, 121, 48, QStringLiteral("Check"));
    ui.Button1->OnClick = [this] { Button1Click(); };

    QWidget::setTabOrder(ui.Button10, ui.Button1);
}

// Needs at least two characters in VersionText, because at() must stay within the string. "12"
// would give "Bandwise 1.2"; further characters are ignored.
void TAboutPage::ShowTitle() {
    ui.Label52->SetCaption(QStringLiteral("Bandwise ") + VersionText.at(0) + '.' +
                           VersionText.at(1));
}

void TAboutPage::Button10Click() {
    Platform::OpenWebAddress(WebSiteAddress() + "/bandwise.htm");
}

void TAboutPage::Button1Click() {
    // Nothing else runs until the check has ended, its message answered.
    const Platform::Busy busy;
    // The handler waits here for the reply or the time limit, and a failed request arrives as an
    // empty text.
    const QString reply = HttpGetText(WebSiteAddress() + "/bwv.txt");
    // A two-character reply that is no number throws to the general report.
    switch (JudgeVersionReply(reply, VersionText)) {
    case uvWebsiteError:
        Platform::ShowMessage(QStringLiteral("Website error! Check again later."), kChecking,
                              Platform::MessageButtons::Ok);
        break;
    case uvUpToDate:
        Platform::ShowMessage(QStringLiteral("No new version available!"), kChecking,
                              Platform::MessageButtons::Ok);
        break;
    case uvNewVersion:
        // Any answer other than Yes ends the check without opening a page.
        if (Platform::ShowMessage(QStringLiteral("A new program version is available!\n\r"
                                                 "Do you want to download it now?"),
                                  kChecking,
                                  Platform::MessageButtons::YesNo) == Platform::MessageAnswer::Yes)
            Platform::OpenWebAddress(WebSiteAddress() + "/download.htm");
        break;
    }
}
