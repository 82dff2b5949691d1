#pragma once
// Parses a G-code file into a preview viewer on a thread of its own; no
// OpenGL. The result is read after finished() has arrived.

#include <QObject>
#include <QString>

#include <atomic>

namespace Controller {
class GcodeViewer;
}

class GcodeLoadWorker : public QObject
{
    Q_OBJECT

public:
    GcodeLoadWorker(Controller::GcodeViewer* viewer, const QString& path);

    bool succeeded() const { return m_success; }
    // Why the reader refused the program (its line and word), or empty.
    QString error() const { return m_error; }

signals:
    void finished();

public slots:
    void doLoad();

private:
    Controller::GcodeViewer* m_viewer;
    QString m_filePath;
    std::atomic<bool> m_success{false};
    QString m_error; // written before finished(), read after it
};
