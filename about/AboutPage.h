#pragma once
// The Help / About page: the program's icon, title, copyright and
// description, the help page link and the update check.

#include "foundation/platform/Controls.h"

class TAboutPage : public TPanel {
  public:
    // Builds the page on `window`; `VersionText` ("11" for 1.1) is the window's.
    TAboutPage(QWidget* window, const QString& VersionText);

    // Writes the title with the version; the window calls it each time the
    // page is shown.
    void ShowTitle();

  private:
    friend struct TestAccess;
    struct TControls {
        TImage* Image21 = nullptr; // the icon
        TLabel* Label52 = nullptr; // the title with the version
        TLabel *Label53 = nullptr, *Label54 = nullptr, *Label57 = nullptr;
        TMemo* Memo1 = nullptr;      // the description
        TLabel* MoreLabel = nullptr; // what the description leaves out
        TButton* Button10 = nullptr; // "Visit"
        TButton* Button1 = nullptr;  // "Check"
    };
    void Button10Click();
    void Button1Click();

    const QString& VersionText;
    TControls ui;
};
