// Series / Parallel page: two values with their units, the circuit type and
// the total. The arithmetic and the texts live in Total.h; the handlers only
// move texts and choices between the controls and those functions.
#include "app/Fonts.h"
#include "app/StoredPicture.h"
#include "app/TForm3.h"
#include "app/core/NumberText.h"
#include "app/platform/Platform.h"
#include "seriesparallel/core/Total.h"

#include <QAbstractButton>

#include <vector>

namespace {

const QRgb kEditTextColor = qRgb(0x18, 0x44, 0x8B);

TEdit* ValueEdit(QWidget* page, int left, int top, const QString& name) {
    auto* edit = new TEdit(page, QStringLiteral("0"), CalibriFont(16), kEditTextColor);
    edit->setAlignment(Qt::AlignRight);
    Place(edit, left, top, 107, 27, name);
    return edit;
}

TRadioGroup* UnitChooser(QWidget* page, int left, int top, const QString& name) {
    const QStringList units = {QStringLiteral("mΩ"), QStringLiteral("Ω"), QStringLiteral("kΩ"),
                               QStringLiteral("MΩ"), QStringLiteral("GΩ")};
    auto* group = new TRadioGroup(page, QStringLiteral("Units"), units, CalibriFont(16), 5);
    group->SetItemIndex(1);
    Place(group, left, top, 282, 58, name);
    return group;
}

} // namespace

void TForm3::CreateSeriesParallelPage() {
    const QFont font = CalibriFont(16);

    Image12 = new TImage(Panel4);
    Image12->SetPicture(StoredPicture(QStringLiteral("series")));
    Place(Image12, 21, 57, 250, 250, QStringLiteral("Series circuit"));
    Image20 = new TImage(Panel4);
    Image20->SetPicture(StoredPicture(QStringLiteral("parallel")));
    Place(Image20, 21, 373, 250, 250, QStringLiteral("Parallel circuit"));

    Label47 = new TLabel(Panel4, QStringLiteral("Series"), font, 124, 32);
    Label48 = new TLabel(Panel4, QStringLiteral("Parallel"), font, 124, 348);
    Label49 = new TLabel(Panel4, QStringLiteral("R1"), font, 294, 32);
    Label50 = new TLabel(Panel4, QStringLiteral("R2"), font, 294, 110);
    Label51 = new TLabel(Panel4, QStringLiteral("R Total"), font, 294, 182);

    Edit15 = ValueEdit(Panel4, 294, 55, QStringLiteral("R1"));
    Edit16 = ValueEdit(Panel4, 294, 135, QStringLiteral("R2"));
    Edit17 = ValueEdit(Panel4, 294, 207, QStringLiteral("R Total"));
    Edit17->setReadOnly(true);
    for (TEdit* edit : {Edit15, Edit16, Edit17})
        edit->OnKeyPress = [this](QChar& key) { Edit15KeyPress(key); };

    RadioGroup4 = UnitChooser(Panel4, 407, 32, QStringLiteral("R1 Units"));
    RadioGroup4->OnClick = [this] { RadioGroup4Click(); };
    RadioGroup5 = UnitChooser(Panel4, 407, 112, QStringLiteral("R2 Units"));
    RadioGroup5->OnClick = [this] { RadioGroup5Click(); };

    Button8 = new TButton(Panel4, QStringLiteral("Calculate"), font);
    Place(Button8, 427, 197, 121, 48, QStringLiteral("Calculate"));
    Button8->OnClick = [this] { Button8Click(); };

    RadioGroup6 = new TRadioGroup(Panel4, QStringLiteral("Circuit type"),
                                  {QStringLiteral("Series"), QStringLiteral("Parallel")}, font);
    RadioGroup6->SetItemIndex(0);
    Place(RadioGroup6, 294, 270, 89, 125, QStringLiteral("Circuit type"));
    RadioGroup6->OnClick = [this] { RadioGroup6Click(); };

    // A group takes the focus on its chosen item, so its items join the chain.
    std::vector<QWidget*> chain = {Edit15};
    auto addGroup = [&chain](TRadioGroup* group) {
        for (QAbstractButton* item : group->findChildren<QAbstractButton*>())
            chain.push_back(item);
    };
    addGroup(RadioGroup4);
    chain.insert(chain.end(), {Edit17, Edit16});
    addGroup(RadioGroup5);
    addGroup(RadioGroup6);
    chain.push_back(Button8);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TForm3::Button8Click() {
    // R2 is not read once R1 has failed.
    const std::optional<double> r1 = ParseNumber(Edit15->text());
    if (!r1) return Edit17->setText(QStringLiteral("Error"));
    const std::optional<double> r2 = ParseNumber(Edit16->text());
    if (!r2) return Edit17->setText(QStringLiteral("Error"));
    // An overflow throws past this handler to the general error report, so
    // Edit17 keeps its text.
    const double total = CalculateTotal(ToOhms(*r1, R1Unit), ToOhms(*r2, R2Unit), SeriesMode);
    Edit17->setText(FormatTotalText(total));
}

void TForm3::Edit15KeyPress(QChar& Key) {
    if ((Key >= u'0' && Key <= u'9') || Key == u'.') return;
    Key = QChar(); // the edit never receives it
    Platform::DefaultBeep();
}

void TForm3::RadioGroup4Click() {
    R1Unit = RadioGroup4->ItemIndex();
}

void TForm3::RadioGroup5Click() {
    R2Unit = RadioGroup5->ItemIndex();
}

void TForm3::RadioGroup6Click() {
    SeriesMode = RadioGroup6->ItemIndex() == 0;
}
