// Picture Analyzer page: the photo, the pixel readout and the band entry.
#include "app/StoredPicture.h"
#include "app/TForm3.h"

// The page's controls and handlers are still to be built; only the photo
// holders that start-up fills exist so far.
void TForm3::CreatePhotoPage() {
    Image10 = new TImage(Panel3);
    Image10->SetPicture(StoredPicture(QStringLiteral("sample")));
    Place(Image10, 30, 521, 498, 298);
    Image10->hide();
    Image11 = new TImage(Panel3);
    Image11->AutoSize = true;
    Place(Image11, 20, 16, 498, 298);
}

void TForm3::ResetPhotoBands() {}
void TForm3::SetupPhotoPickers() {}
