#pragma once
// The number fields of every page: Calibri, dark blue, right-aligned, named by
// the caption beside them.

#include <QRect>
#include <QString>

class QWidget;
class TEdit;

// A field the user types a number into.
TEdit* NumberField(QWidget* page, const QString& name, const QString& text, const QRect& area);

// A field that shows a result: the same look, read-only.
TEdit* ResultField(QWidget* page, const QString& name, const QString& text, const QRect& area);
