#pragma once
// The Picture Analyzer page in a fresh window, with its controls, state and
// band entry at hand, for the tests of what it reads and what it takes in.

#include "../support/UiTest.h"
#include "PictureFixtures.h"
#include "photo/PhotoPage.h"

#include <QDir>
#include <QFileInfo>

class PhotoPageTest : public UiTest {
  protected:
    TPhotoPage& Page() {
        TForm3& f = Form();
        if (!Ui(f).Panel3 || !Ui(f).Panel3->isVisible()) Click(Ui(f).SpeedButton28);
        return Panel3(f);
    }
    auto& PageUi() { return Ui(Page()); }
    auto& PageState() { return State(Page()); }
    TBandState& Picks() { return State(Bands(Page())); }
    TBandEntryControls& Entry() { return Ui(Bands(Page())); }
    std::vector<TBandColor> Picked() {
        const TBandState& s = Picks();
        return {s.BandColor.begin() + 1, s.BandColor.begin() + 1 + s.ChosenCount};
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QDir(home.path()).mkpath(QFileInfo(home.filePath(name)).path());
        return WriteFile(home.filePath(name), bytes);
    }
    void Load(const QString& path) {
        dialogAnswer = path;
        Click(PageUi().Button7);
    }
    QStringList MessageTexts() const {
        QStringList texts;
        for (const ShownMessage& m : messages)
            texts << m.caption + ": " + m.text;
        return texts;
    }
    const QString kTooSmall = QStringLiteral("Image error: This image is too small!");
};
