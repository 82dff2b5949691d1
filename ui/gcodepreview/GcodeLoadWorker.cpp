/*
 * Runs a viewer's file parse in doLoad, turning exceptions into a success flag and an error text.
 */
#include "ui/gcodepreview/GcodeLoadWorker.h"

#include "render/gcodepreview/GcodeViewer.h"

#include <QDebug>

#include <exception>

GcodeLoadWorker::GcodeLoadWorker(Controller::GcodeViewer* viewer, const QString& path)
    : m_viewer(viewer), m_filePath(path)
{
}

void GcodeLoadWorker::doLoad()
{
    m_success = false;
    if (m_viewer) {
        try {
            m_viewer->prepareFromFile(m_filePath.toUtf8().toStdString());
            m_success = true;
        } catch (const std::exception& error) {
            qWarning() << "GcodeLoadWorker exception:" << error.what();
            m_error = QString::fromUtf8(error.what());
        } catch (...) {
            // No text is available here, so m_error stays as it was.
            qWarning() << "GcodeLoadWorker unknown exception";
        }
    }
    // Emitted on failure and without a viewer too, so a waiting owner hears back.
    emit finished();
}
