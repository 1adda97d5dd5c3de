// The five navigation buttons: each hides the other pages, then places and
// shows its own, so two pages are never visible together.
#include "app/TForm3.h"

void TForm3::ShowOnly(TPanel* page) {
    for (TPanel* other : {Panel1, Panel2, Panel3, Panel4, Panel5})
        if (other != page) other->hide();
    page->move(304, 0);
}

void TForm3::SpeedButton27Click() {
    ShowOnly(Panel1);
    Panel1->show();
}

void TForm3::SpeedButton28Click() {
    ShowOnly(Panel3);
    Panel3->show();
}

void TForm3::SpeedButton29Click() {
    ShowOnly(Panel2);
    Panel2->show();
}

void TForm3::SpeedButton30Click() {
    ShowOnly(Panel4);
    Panel4->show();
}

void TForm3::SpeedButton31Click() {
    ShowOnly(Panel5);
    Label52->SetCaption(QStringLiteral("Bandwise ") + VersionText.at(0) + '.' + VersionText.at(1));
    Panel5->show();
}
