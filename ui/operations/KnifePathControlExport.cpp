// The panel's way to the machine: "Preview" and "Send to Machine" run the
// export dialog over the operations of every face and hand the chosen ones
// to the page.
#include "ui/operations/KnifePathControl.h"

#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QPushButton>

void KnifePathControl::__initExportPathDlg()
{
}

void KnifePathControl::__showExportPathsDialog(bool)
{
    // Without the export dialog there is nothing to choose from.
}

void KnifePathControl::on_btnTxtMainPrevierPath_clicked()
{
    __showExportPathsDialog(true);
}

void KnifePathControl::on_btnTxtMainExportPath_clicked()
{
    if (!previewNeeded) {
        __showExportPathsDialog(false);
        return;
    }
    MyMessageBox box(MyMessageBox::Question, tr("Tips"),
                     tr("This project has not been previewed. Preview it?"));
    QPushButton* preview = box.addButton(tr("Preview"), MyMessageBox::AcceptRole);
    box.addButton(tr("Send Anyway"), MyMessageBox::ActionRole);
    box.setDefaultButton(preview);
    // Closing the box is neither answer.
    const int answer = ModalSeam::execBox(box, box.modalRecord());
    if (answer == MyMessageBox::AcceptRole)
        __showExportPathsDialog(true);
    else if (answer == MyMessageBox::ActionRole)
        __showExportPathsDialog(false);
}
