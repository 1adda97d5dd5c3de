/*
 * Builds the TEdit number fields; ResultField starts from NumberField, so a change of font, colour
 * or alignment there reaches both.
 */
#include "foundation/widgets/ResultField.h"

#include "foundation/platform/Controls.h"
#include "foundation/platform/Fonts.h"

namespace {

constexpr QRgb kFieldTextColor = qRgb(0x18, 0x44, 0x8B);

} // namespace

TEdit* NumberField(QWidget* page, const QString& name, const QString& text, const QRect& area) {
    auto* edit = new TEdit(page, text, CalibriFont(16), kFieldTextColor);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(edit, area.left(), area.top(), area.width(), area.height(), name);
    return edit;
}

TEdit* ResultField(QWidget* page, const QString& name, const QString& text, const QRect& area) {
    TEdit* edit = NumberField(page, name, text, area);
    // Stops the user's typing only; the program can still set the text.
    edit->setReadOnly(true);
    return edit;
}
