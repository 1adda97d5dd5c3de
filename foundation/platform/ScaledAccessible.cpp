// What a screen reader is told of places on a scaled desktop. Qt reports the
// accessible geometry of widgets in its logical pixels, but a screen reader,
// a magnifier and the input they send work in the screen's pixels; on a
// desktop scaled by 2 every control would be reported at half its place and
// size. Each widget's interface is therefore wrapped in one that converts
// its places and forwards everything else to Qt's own interface.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

int gFactor = 1;

// Screens keep their top-left corner in both kinds of pixels.
QPoint ScreenOrigin(const QPoint& logical) {
    const QScreen* screen = QGuiApplication::screenAt(logical);
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().topLeft() : QPoint();
}

QRect ToScreenPixels(const QRect& logical) {
    if (logical.isNull()) return logical; // a hidden control
    const QPoint origin = ScreenOrigin(logical.topLeft());
    return {origin + (logical.topLeft() - origin) * gFactor, logical.size() * gFactor};
}

QPoint ToLogical(const QPoint& screen) {
    const QPoint origin = ScreenOrigin(screen / gFactor);
    return origin + (screen - origin) / gFactor;
}

class TScaledAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
  public:
    explicit TScaledAccessible(QAccessibleInterface* qt) : qt_(qt) {}

    bool isValid() const override { return qt_->isValid(); }
    QObject* object() const override { return qt_->object(); }
    QWindow* window() const override { return qt_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return qt_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return qt_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = ToLogical({x, y});
        return qt_->childAt(at.x(), at.y());
    }
    QAccessibleInterface* parent() const override { return qt_->parent(); }
    QAccessibleInterface* child(int index) const override { return qt_->child(index); }
    int childCount() const override { return qt_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return qt_->indexOfChild(child);
    }
    QString text(QAccessible::Text kind) const override { return qt_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { qt_->setText(kind, text); }
    QRect rect() const override { return ToScreenPixels(qt_->rect()); }
    QAccessible::Role role() const override { return qt_->role(); }
    QAccessible::State state() const override { return qt_->state(); }
    QColor foregroundColor() const override { return qt_->foregroundColor(); }
    QColor backgroundColor() const override { return qt_->backgroundColor(); }
    void virtual_hook(int id, void* data) override { qt_->virtual_hook(id, data); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return qt_->textInterface() ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        return qt_->interface_cast(type);
    }

    // The text interface: the places of characters are converted too.
    QRect characterRect(int offset) const override {
        return ToScreenPixels(Text()->characterRect(offset));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Text()->offsetAtPoint(ToLogical(point));
    }
    void selection(int index, int* start, int* end) const override {
        Text()->selection(index, start, end);
    }
    int selectionCount() const override { return Text()->selectionCount(); }
    void addSelection(int start, int end) override { Text()->addSelection(start, end); }
    void removeSelection(int index) override { Text()->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        Text()->setSelection(index, start, end);
    }
    int cursorPosition() const override { return Text()->cursorPosition(); }
    void setCursorPosition(int position) override { Text()->setCursorPosition(position); }
    QString text(int start, int end) const override { return Text()->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return Text()->textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return Text()->textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return Text()->textAtOffset(offset, boundary, start, end);
    }
    int characterCount() const override { return Text()->characterCount(); }
    void scrollToSubstring(int start, int end) override { Text()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return Text()->attributes(offset, start, end);
    }

  private:
    QAccessibleTextInterface* Text() const { return qt_->textInterface(); }

    // Qt's own interface for the object. Qt's cache holds it too, and deletes
    // it when the program ends.
    QAccessibleInterface* qt_;
};

QAccessibleInterface* ScaledInterface(const QString&, QObject* object) {
    static bool asking = false;
    if (asking || !object->isWidgetType()) return nullptr;
    // Asks Qt (and the program's other factories) for the interface it would
    // give, then answers with the wrapper, which the cache keeps for the
    // object from then on.
    asking = true;
    QAccessibleInterface* qt = QAccessible::queryAccessibleInterface(object);
    asking = false;
    return qt ? new TScaledAccessible(qt) : nullptr;
}

} // namespace

void InstallLabelAccessibility(); // LabelAccessible.cpp

void InstallScaledAccessibility(int factor) {
    if (factor <= 1 || gFactor > 1) return;
    gFactor = factor;
    // The last factory installed is asked first, so the labels' comes before.
    InstallLabelAccessibility();
    QAccessible::installFactory(ScaledInterface);
}
