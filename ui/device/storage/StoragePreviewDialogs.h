#pragma once
// The file browser's two preview windows: a picture on the machine shown
// in a dialog over the browser, a timelapse video in a window of its own.
// Each is made on first use, kept while open and deletes itself when
// closed; the timelapse window goes with the browser.

#include <QObject>
#include <QPointer>
#include <QString>

class ImagePreviewDlg;
class MachineController;
class QWidget;
class TimelapsePreviewDlg;

class StoragePreviewDialogs : public QObject
{
    Q_OBJECT

public:
    explicit StoragePreviewDialogs(QWidget* browser);
    ~StoragePreviewDialogs() override;

    void setMachineController(MachineController* controller);
    // The picture at `path` fetched and, once it is, shown, titled `title`.
    void showImage(const QString& path, const QString& title);
    // The video at `path` played in its window, titled `title` when first
    // made.
    void showVideo(const QString& path, const QString& title);

    ImagePreviewDlg* image() const;
    TimelapsePreviewDlg* timelapse() const;

private:
    QWidget* m_browser;
    MachineController* m_controller = nullptr;
    QPointer<ImagePreviewDlg> m_image;
    QPointer<TimelapsePreviewDlg> m_timelapse;
};
