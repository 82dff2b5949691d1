// The panel's machining faces, the work-origin dialog and the project's
// life cycle.
#include "ui/operations/KnifePathControl.h"

#include "project/ProjectManager.h"
#include "ui/objects/SetCoordinateDlg.h"
#include "widgets/ModalSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QMainWindow>
#include <QPushButton>

#include <array>

namespace {

ProjectInfo& openProjectInfo()
{
    return ProjectManager::getInstance().getProjectInfo();
}

} // namespace

// Changes visibility only: the checked button and the project's current face stay as they are.
void KnifePathControl::showFaceButtons(bool top, bool bottom, bool front, bool back)
{
    btnTop->setVisible(top);
    btnBottom->setVisible(bottom);
    btnFront->setVisible(front);
    btnBack->setVisible(back);
}

void KnifePathControl::on_btnImgCoordinateEdit_clicked()
{
    if (!coordinateDlg)
        return;
    // The dialog's right edge lands 370 pixels inside the window's right edge. A window at x 100
    // and 1600 wide with a 400 wide dialog gives x 930, so the dialog ends at 1330 of 1700. If the
    // active window is no QMainWindow, the dialog keeps its position.
    if (auto* window = qobject_cast<QMainWindow*>(QApplication::activeWindow()))
        coordinateDlg->move(window->x() + window->width() - coordinateDlg->width() - 370,
                            window->y() + 110);
    coordinateDlg->setIs4DType(openProjectInfo().b4DType);
    ModalSeam::execDialog(*coordinateDlg);
}

void KnifePathControl::sltEditCoordinate(bool bShowTop, bool bShowBottom, bool bShowFront,
                                         bool bShowBack, OriginPoint emPtType)
{
    showFaceButtons(bShowTop, bShowBottom, bShowFront, bShowBack);
    emit sigEditCoordinate(bShowTop, bShowBottom, bShowFront, bShowBack, emPtType,
                           openProjectInfo().b4DType);
}

// Ends on a face that is still shown: if the current face is Bottom and Bottom was just hidden,
// Top is clicked instead. click() is used rather than setChecked() so that whatever listens to
// clicks runs too.
void KnifePathControl::sltEditCoordinateFinshed(bool bShowTop, bool bShowBottom, bool bShowFront,
                                                bool bShowBack)
{
    coordinateEdit = {bShowTop, bShowBottom, bShowFront, bShowBack};
    const int current = openProjectInfo().emCurMachiningAngle;
    if (current == MachiningBottom && bShowBottom)
        btnBottom->click();
    else if (current == MachiningFront && bShowFront)
        btnFront->click();
    else if (current == MachiningBack && bShowBack)
        btnBack->click();
    else
        btnTop->click();
}

void KnifePathControl::sltCurMachiningAngleChanged(int nButtonId)
{
    qDebug() << "sltCurMachiningAngleChanged" << nButtonId;
    ProjectInfo& info = openProjectInfo();
    // A click on the face already in use stops here and does not rebuild the list.
    if (nButtonId == info.emCurMachiningAngle)
        return;
    // Stored before the signal, so a directly connected receiver that asks the project already
    // finds the new face.
    info.emCurMachiningAngle = nButtonId;
    emit sigCurMachiningAngleChanged(MachiningAngle(nButtonId));
    if (Coordinates* system = info.lstCoordinate.value(nButtonId, nullptr))
        setPathList(system->getPath());
}

// Brings the panel in line with the project just loaded. The form, the button group and the origin
// dialog must exist by now, as none of them is checked for null.
void KnifePathControl::openProject()
{
    ++opens;
    const ProjectInfo& info = openProjectInfo();
    // Slots follow the argument order top, bottom, front, back. Systems for faces 0 and 2 alone
    // give true, false, true, false, which shows Top and Front.
    std::array<bool, 4> has{};
    for (int face = 0; face < 4; ++face)
        has[face] = info.lstCoordinate.value(face, nullptr) != nullptr;
    coordinateDlg->setCheckState(has[0], has[1], has[2], has[3]);
    showFaceButtons(has[0], has[1], has[2], has[3]);
    const int current = info.emCurMachiningAngle;
    if (QAbstractButton* button = faceButtons->button(current)) {
        button->setChecked(true);
    } else {
        // No face of that number: none checked.
        faceButtons->setExclusive(false);
        // An exclusive group refuses to uncheck its checked button, so exclusivity is off while
        // this loop runs.
        for (QAbstractButton* other : faceButtons->buttons())
            other->setChecked(false);
        faceButtons->setExclusive(true);
    }
    emit sigCurMachiningAngleChanged(MachiningAngle(current));
    if (info.b4DType)
        coordinateDlg->setIs4DType(true);
    // The cards of an earlier list may name operations the project no
    // longer holds: they are dropped unread, and no toolpath mesh of the
    // opened project is touched.
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    setPathList(system ? system->getPath() : QList<Paths*>());
}

// Puts the panel back to a lone Top face and an empty list. Setting previewNeeded makes sending to
// the machine ask for a preview again.
void KnifePathControl::clearProject()
{
    ++clears;
    coordinateDlg->reset();
    showFaceButtons(true, false, false, false);
    previewNeeded = true;
    setPathList({});
}

void KnifePathControl::on_btnImgReturn_clicked()
{
    // The active card is let go while its row still exists, before the rows are removed.
    releaseActiveCard();
    removeAllRows(false);
    coordinateDlg->reset();
    showFaceButtons(true, false, false, false);
    ProjectManager::getInstance().setIsProjectChanged(true);
    emit sigBackSchemeWgt();
}

void KnifePathControl::setBackBtnVisible(const bool& visible)
{
    btnImgReturn->setVisible(visible);
}

bool KnifePathControl::isBackBtnVisible() const
{
    // isHidden() reflects only the button's own setting. isVisible() would also be false whenever
    // the panel around it is not on screen.
    return !btnImgReturn->isHidden();
}
