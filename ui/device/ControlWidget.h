#pragma once
// The Device page: a stack of five pages (control, files, settings,
// firmware update, diagnosis) with a navigation row. For now it holds what
// the main window drives: loading a G-code file as the local job, taking
// over a job written by the Design page, the program's version for the
// firmware page, and page selection. No machine connection exists yet, so
// a job handed over always asks first whether to connect. Members the window
// calls are virtual, so window tests can record the calls with a subclass.

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;
class QStackedWidget;

class ControlWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageCount = 5;
    static constexpr int kFirmwarePage = 3;

    explicit ControlWidget(QWidget* parent = nullptr);

    virtual void setOpenGLRenderingPaused(bool paused);
    // Loads the file as the local job; an empty path does nothing.
    virtual void loadGCode(const QString& path);
    // Takes a job's G-code file over, asking first where that applies.
    virtual void sendToMachine(const QString& ncPath);
    virtual void setControllerVersion(const QString& version);
    // Shows page `index` of the stack; 0 to 4 also mark their navigation
    // button, other indices only change the stack.
    Q_INVOKABLE virtual void setCurrentPage(int index);

    virtual bool isMachineConnected() const { return false; }
    QString loadedFile() const { return localFile; }
    QString controllerVersion() const { return version; }
    int currentPage() const;

signals:
    void sigControlFirmwareUpdate();
    void sigOpenProject(QString fileName);

private:
    QStackedWidget* stack = nullptr;
    QList<QPushButton*> navigation;
    QString localFile;
    QString version;
};
