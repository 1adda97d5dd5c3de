// What a screen reader sees of a TLabel. Qt's own interface for labels gives
// only a name, so a readout named by its caption ("Red:") would never let the
// reader hear the value it shows; this one adds the read-only text interface.
#include "foundation/platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class TLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Shown();
        if (kind == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(kind);
    }

    QString text(int startOffset, int endOffset) const override {
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }

    // Read-only, without caret or selection.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        return {};
    }

  private:
    QString Shown() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* LabelInterface(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<TLabel*>(object)) return new TLabelAccessible(label);
    return nullptr;
}

} // namespace

void InstallLabelAccessibility() {
    static const bool installed = (QAccessible::installFactory(LabelInterface), true);
    (void)installed;
}
