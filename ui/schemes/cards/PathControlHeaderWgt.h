#pragma once
// The header row of a scheme item card: the fold arrow, the title (read-only
// until the rename button is pressed), the hidden show-toolpath check and
// the rename, detail and delete buttons. The card listens to its signals;
// the page reads and renumbers the title through it. Icons come from the
// style sheet, which matches the "collapsed" property.

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

class PathControlHeaderWgt : public QWidget
{
    Q_OBJECT

public:
    explicit PathControlHeaderWgt(QWidget* parent = nullptr);

    // Shows the title and keeps it as the one an empty rename falls back to.
    void setTitle(const QString& title);
    QString getTitle() const;
    // Shows or hides the rename, detail and delete buttons together.
    void setEditEnabled(bool enabled);
    // Sets the show-toolpath check without reporting it.
    void setVisibilityChecked(bool checked);
    bool isVisibilityChecked() const;
    // Drives the arrow, which folds or unfolds the card.
    void setCollapsed(bool collapsed);

signals:
    void sigCollapsedToggled(bool isCollapsed);
    void sigVisibilityChanged(bool isVisible);
    void sigRenameFinished(QString newName);
    void sigShowDetailClicked();
    void sigDeleteClicked();

private slots:
    void on_checkBox_Arrow_toggled(bool checked);
    void on_chkIsShowKnife_stateChanged(int state);
    void on_btnImgRenamePath_clicked();
    void on_lineEdt_knifeWorkTitle_editingFinished();
    void on_btnImgShowDetail_clicked();
    void on_btnImgDelPath_clicked();

private:
    void setTitleEditable(bool editable);

    QCheckBox* checkBoxArrow = nullptr;
    QLineEdit* titleEdit = nullptr;
    QCheckBox* chkIsShowKnife = nullptr;
    QPushButton* btnImgRenamePath = nullptr;
    QPushButton* btnImgShowDetail = nullptr;
    QPushButton* btnImgDelPath = nullptr;
    QString titleBeforeEdit;
    bool renaming = false;
};
