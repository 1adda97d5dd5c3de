// The window's style: the desktop's own, with a focus ring that shows plainly
// on every control, light faces and dark bars alike. The stock rings are a
// faint line, and some styles draw them only after a key press.
#include <QAbstractItemView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

constexpr QRgb kRingColor = qRgb(0x0A, 0x50, 0xC8);

void DrawRing(QPainter* painter, const QRect& rect) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(kRingColor), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

bool IsItemView(const QWidget* widget) {
    return qobject_cast<const QAbstractItemView*>(widget) != nullptr;
}

class TFocusStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect) {
            // A list or table shows its current row by the selection and
            // its focus by its frame.
            if (!IsItemView(widget)) DrawRing(painter, option->rect);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_PanelLineEdit && (option->state & State_HasFocus))
            DrawRing(painter, option->rect);
    }

    // Lists and tables keep a frame wide enough for the ring: their header and
    // rows cover all of them but the frame.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_DefaultFrameWidth && IsItemView(widget)) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (!(option->state & State_HasFocus)) return;
        if (element == CE_ShapedFrame && IsItemView(widget)) DrawRing(painter, option->rect);
        // Some styles mark a focused push button by its bevel alone.
        if (element == CE_PushButton)
            DrawRing(painter, subElementRect(SE_PushButtonFocusRect, option, widget));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox && (option->state & State_HasFocus))
            DrawRing(painter, option->rect);
    }
};

} // namespace

QStyle* MakeFocusStyle(QStyle* base) {
    return new TFocusStyle(base);
}
