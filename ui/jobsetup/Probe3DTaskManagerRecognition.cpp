// Workpiece recognition in the probing wizard. Recognition is off in this
// build: no path asks for a run, so no result arrives and no point is
// chosen, and the position step and Back take their own roads. What stays
// live is the storing of results and errors the panel delivers and the end
// of a move to a chosen point.

#include "ui/jobsetup/MachineRecognitionApproach.h"
#include "ui/jobsetup/MachineRecognitionDialog.h"
#include "ui/jobsetup/Probe3DTaskManager.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

void Probe3DTaskManager::setMachineRecognitionFrames(const QImage& firstFrame,
                                                     const QImage& secondFrame, double firstY,
                                                     double secondY)
{
    qDebug() << "[Recognition] setMachineRecognitionFrames called, requestId ="
             << m_recognition.requestCounter()
             << "firstFrame.isNull =" << (firstFrame.isNull() ? "true" : "false")
             << "firstFrame.size =" << firstFrame.size()
             << "secondFrame.isNull =" << (secondFrame.isNull() ? "true" : "false")
             << "secondFrame.size =" << secondFrame.size() << "firstY =" << firstY
             << "secondY =" << secondY;
    m_recognition.setFrames(firstFrame, secondFrame, firstY, secondY);
}

bool Probe3DTaskManager::hasMachineRecognitionFrames() const
{
    return m_recognition.hasFrames();
}

void Probe3DTaskManager::setMachineRecognitionData(const QImage& image,
                                                   const QList<MachineRecognitionPoint>& points,
                                                   const QString& message,
                                                   const QList<MachineRecognitionOutline>& outlines)
{
    // The panel's background run completes on a worker thread: the values
    // travel by copy to the wizard's own thread before anything is touched.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this,
            [this, image, points, message, outlines] {
                setMachineRecognitionData(image, points, message, outlines);
            },
            Qt::QueuedConnection);
        return;
    }
    m_recognition.storeResult(image, points, message, outlines);
    if (m_recognitionView)
        m_recognitionView->setRecognitionData(m_recognition.image(), m_recognition.points(),
                                              m_recognition.message(), m_recognition.outlines());
}

void Probe3DTaskManager::setMachineRecognitionError(const QString& message)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, message] { setMachineRecognitionError(message); }, Qt::QueuedConnection);
        return;
    }
    // The text is the list view's to show; the wizard does not keep it.
    m_recognition.dropResult();
    if (m_recognitionView)
        m_recognitionView->setRecognitionData(QImage(), {}, message, {});
}

bool Probe3DTaskManager::selectedMachineRecognitionPoint(MachineRecognitionPoint* point) const
{
    return m_recognition.selected(point);
}

void Probe3DTaskManager::finishMachineRecognitionMove(bool success)
{
    if (m_recognition.finishMove(success) == ProbeRecognitionState::MoveEnd::ShowPreparation)
        __showPreparationPage();
}

void Probe3DTaskManager::setMachineRecognitionListView(MachineRecognitionDialog* view)
{
    m_recognitionView = view;
}

void Probe3DTaskManager::clear()
{
    m_recognition.clear();
}

bool Probe3DTaskManager::__isMachineRecognitionEnabled() const
{
    return false;
}

void Probe3DTaskManager::__continueFromRecognition(const MachineRecognitionPoint& point)
{
    if (!m_recognition.selectable(point))
        return;
    QPointF machineXY;
    double machineZ = 0;
    QString error;
    if (!machineRecognitionApproachPosition(point, &machineXY, &machineZ, &error)) {
        MyMessageBox::information(this, tr("Machine Recognition"), error, QMessageBox::Ok);
        return;
    }
    m_recognition.select(point);
    sltWgt2Clicked(ProbeRecognitionState::positionCardForKind(point.kind));
    m_recognition.abandonUnlessMoving(__currentPage());
}

bool Probe3DTaskManager::__continuesFromRecognition() const
{
    return m_recognition.continuesFromRecognition();
}

bool Probe3DTaskManager::__startRecognitionMove(int probeTool)
{
    MachineRecognitionPoint point;
    if (!m_recognition.selected(&point))
        return false;
    m_recognition.beginMove();
    emit sigMoveToMachineRecognitionPoint(point, probeTool);
    return true;
}

bool Probe3DTaskManager::__backFromRecognition()
{
    if (!m_recognition.leaveOnBack(__currentPage()))
        return false;
    setCurrentPage(1);
    return true;
}
