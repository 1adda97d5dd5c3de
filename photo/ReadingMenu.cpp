/*
 * Rebuilds a menu from a list of readings at each fill and hands the index of the one picked to
 * the callback.
 */
#include "photo/ReadingMenu.h"

#include "foundation/platform/Platform.h"
#include "photo/core/ReadingShown.h"

#include <QActionGroup>

TReadingMenu::TReadingMenu(QWidget* parent) : QMenu(parent) {
    setTitle(QStringLiteral("Readings"));
    setAccessibleName(QStringLiteral("Readings"));
}

void TReadingMenu::Fill(const std::vector<TBandReading>& readings, int chosen) {
    clear();
    // clear() leaves the groups behind, as they are children of the menu, so they would pile up
    // with each fill.
    for (QActionGroup* old : findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        delete old;
    if (readings.empty()) {
        addAction(QStringLiteral("No reading yet: double-click the photo or drag along a resistor"))
            ->setEnabled(false);
        return;
    }
    auto* group = new QActionGroup(this);
    for (int i = 0; i < static_cast<int>(readings.size()); ++i) {
        QAction* action = addAction(ReadingMenuText(readings[static_cast<size_t>(i)]));
        action->setCheckable(true);
        action->setChecked(i == chosen);
        group->addAction(action);
        // The callback is looked up at the click, so it may be set after filling.
        connect(action, &QAction::triggered, this, [this, i] {
            if (OnChoose) Platform::RunHandler([&] { OnChoose(i); });
        });
    }
}
