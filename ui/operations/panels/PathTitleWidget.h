#pragma once
// The strip at the top of an operation dialog: back to the operation list,
// the operation's name, and renaming it. It only shows and edits the text;
// the dialog decides what the name is and what a new one does.

#include <QString>
#include <QWidget>

namespace Ui {
class PathTitleWidget;
}

class PathTitleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PathTitleWidget(QWidget* parent = nullptr);
    ~PathTitleWidget() override;

    // Shows `title` from its beginning and keeps it for an empty rename.
    void setTitle(const QString& title);
    QString getTitle() const;

signals:
    void sigBackToPathList();
    void sigPathNameChanged(QString name);

private slots:
    void sltbtnImgRenamePathClicked();
    void sltlineEdit_path_name_editingFinished();

private:
    Ui::PathTitleWidget* ui;
    QString m_title;
    bool m_isEditing = false;
};
