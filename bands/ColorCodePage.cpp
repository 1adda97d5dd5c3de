// Color Code page: its controls at their fixed places.
#include "app/Fonts.h"
#include "app/TForm3.h"
#include "bands/BandPickers.h"

#include <QRadioButton>

namespace {

constexpr QRgb kResultTextColor = qRgb(0x18, 0x44, 0x8B);

TEdit* ResultField(QWidget* page, const QString& name, const QString& text, int left, int top,
                   int width, int height) {
    auto* edit = new TEdit(page, text, CalibriFont(16), kResultTextColor);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(edit, left, top, width, height, name);
    return edit;
}

} // namespace

void TForm3::CreateColorCodePage() {
    const QFont font = CalibriFont(16);
    QWidget* page = Panel1;

    Image4 = new TImage(page);
    Place(Image4, 20, 16, 500, 300, QStringLiteral("Resistor"));

    Image8 = new TImage(page);
    Image8->SetPicture(PickerBackground());
    Place(Image8, 20, 324, 500, 392);

    // Rows 1..6: swatch image, caption and marker.
    const TPickerRows picker = CreatePickerRows(page, font);
    const std::array<TImage**, 7> rows{nullptr, &Image1, &Image2, &Image3,
                                       &Image5, &Image6, &Image7};
    const std::array<TLabel**, 7> captions{nullptr, &Label1, &Label2, &Label3,
                                           &Label7, &Label8, &Label9};
    const std::array<TLabel**, 7> markers{nullptr,  &Label21, &Label36, &Label37,
                                          &Label38, &Label39, &Label40};
    const std::array<void (TForm3::*)(Qt::MouseButton, int, int), 7> pick{nullptr,
                                                                          &TForm3::Image1MouseDown,
                                                                          &TForm3::Image2MouseDown,
                                                                          &TForm3::Image3MouseDown,
                                                                          &TForm3::Image5MouseDown,
                                                                          &TForm3::Image6MouseDown,
                                                                          &TForm3::Image7MouseDown};
    for (size_t p = 1; p < rows.size(); ++p) {
        *rows[p] = picker.rows[p];
        *captions[p] = picker.captions[p];
        *markers[p] = picker.markers[p];
        picker.rows[p]->OnMouseDown = [this, handler = pick[p]](Qt::MouseButton b, int x, int y) {
            (this->*handler)(b, x, y);
        };
    }

    RadioGroup1 = new TRadioGroup(page, QStringLiteral("Type"),
                                  {QStringLiteral("3-band"), QStringLiteral("4-band"),
                                   QStringLiteral("5-band"), QStringLiteral("6-band")},
                                  font);
    Place(RadioGroup1, 575, 321, 89, 172, QStringLiteral("Type"));
    RadioGroup1->SetItemIndex(0); // before the handler is connected: no band-count change
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };

    Label4 = new TLabel(page, QStringLiteral("Value"), font, 550, 16);
    Label5 = new TLabel(page, QStringLiteral("Tolerance"), font, 550, 78);
    Label6 = new TLabel(page, QStringLiteral("Temperature coeff."), font, 550, 150);
    Edit1 = ResultField(page, Label4->text(), QStringLiteral("0 Ω"), 550, 41, 122, 27);
    Edit2 = ResultField(page, Label5->text(), QStringLiteral("20 %"), 550, 103, 122, 27);
    Edit3 = ResultField(page, Label6->text(), QStringLiteral("0 ppm"), 550, 175, 122, 27);

    Button2 = new TButton(page, QStringLiteral("Save"), font);
    Place(Button2, 550, 241, 121, 48, QStringLiteral("Save"));
    Button2->OnClick = [this] { Button2Click(); };

    Label10 = new TLabel(page, QStringLiteral("E Series"), font, 581, 499);
    struct SeriesRow {
        TLabel** label;
        TEdit** edit;
        const char* caption;
        int labelLeft, labelTop, editTop, editWidth;
    };
    const SeriesRow series[] = {{&Label11, &Edit4, "E 6:", 550, 534, 531, 85},
                                {&Label12, &Edit5, "E 12:", 542, 564, 561, 84},
                                {&Label13, &Edit6, "E 24:", 542, 594, 591, 84},
                                {&Label14, &Edit7, "E 48:", 542, 624, 621, 84},
                                {&Label15, &Edit8, "E 96:", 542, 654, 653, 84},
                                {&Label16, &Edit9, "E 192:", 534, 684, 681, 84}};
    for (const SeriesRow& row : series) {
        const QString caption = QString::fromLatin1(row.caption);
        *row.label = new TLabel(page, caption, font, row.labelLeft, row.labelTop);
        *row.edit =
            ResultField(page, caption, QStringLiteral("0 Ω"), 580, row.editTop, row.editWidth, 26);
    }

    QWidget::setTabOrder(RadioGroup1->Item(3), Edit1);
    QWidget* const order[] = {Edit1, Edit2, Edit3, Button2, Edit4,
                              Edit5, Edit6, Edit7, Edit8,   Edit9};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}
