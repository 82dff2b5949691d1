#pragma once
// "Add Files": the application-modal window in which the files of a new
// project are gathered. Its drop area (also a file dialog on a click)
// accepts the kinds the chosen mode allows; each new file becomes a row
// with its badge, name, size and a remove button, a file given twice stays
// one row. OK hands the list on once per showing.
//
// No page creates it yet; it is built whole for a host.

#include "ui/schemes/ModeSelectorType.h"
#include "widgets/DragFileType.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class CustomFileDragWidget;
class FileSelectorItem;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class FileSelectorWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FileSelectorWidget(QWidget* parent = nullptr);
    ~FileSelectorWidget() override;

    // The accepted kind of the mode and the folder of the last opened file.
    void setModeSelectorType(const ModeSelectorType& type);
    void setFilter(DragFileType filter);
    void setCurrentPath(QString path);
    QStringList getFileLists() const { return m_files; }
    // True when a path ends with ".stl" or ".obj", in any case.
    static bool hasStlObjFiles(const QStringList& files);
    // Empties the list, re-arms OK and shows the window.
    void customShow();

    // The size text of a file of `bytes` bytes ("1.50 M").
    static QString __formatFileSize(qint64 bytes);

public slots:
    void sltFileLists(const QStringList& files);
    void sltRemoveItem(FileSelectorItem* item);

signals:
    void sigFileSelectorWidgetStringList(QStringList fileList);

private slots:
    void on_btnMainOK_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void __visbleLabel2();
    void __updatePath(const QStringList& files);
    void __createSelectorItems(const QStringList& paths);
    void __updateBottomHeight();
    void removeAllRows();

    CustomFileDragWidget* m_drop = nullptr;
    QLabel* m_label2 = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    QStringList m_files;
    QStringList m_added;
    QStringList m_before;
    QList<FileSelectorItem*> m_rows;
    bool m_okDone = false;
};
