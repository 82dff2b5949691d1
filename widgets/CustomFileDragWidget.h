#pragma once
// A drop area for files: files dropped onto it, or chosen in the file dialog
// that a click opens, are filtered by the kind it accepts; the last accepted
// file is remembered as the next dialog's starting point, and the accepted
// paths go out in one signal. Nothing accepted: nothing is sent or stored.

#include "widgets/DragFileType.h"

#include <QStringList>
#include <QWidget>

class CustomFileDragWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CustomFileDragWidget(QWidget* parent = nullptr);

    void setFilter(DragFileType kind);
    void setCurrentPath(QString path);
    QString currentPath() const { return m_currentPath; }
    QString getFilterString(DragFileType kind);
    static QStringList getSupportedExtensions(DragFileType kind);
    bool isFileAllowed(const QString& path);
    void processFiles(const QStringList& paths);
    QStringList acceptedFiles() const { return m_files; }

public slots:
    void selectFiles();

signals:
    void sigFilterStrings(QStringList fileList);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QStringList m_files;
    DragFileType m_filter = AllFiles;
    QString m_currentPath;
};
