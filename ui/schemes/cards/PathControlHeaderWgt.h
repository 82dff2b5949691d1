#pragma once
// The header row of a scheme item card: the fold arrow, the editable title
// and the delete button. The card listens to it; the page reads and renumbers
// the title through it.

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

    QString getTitle() const;
    // Shows the title without reporting it as the user's edit.
    void setTitle(const QString& title);

signals:
    void sigDelete();
    // The user finished editing the title.
    void sigTitleEdited(QString title);
    void sigFolded(bool folded);

private:
    QCheckBox* checkBoxArrow = nullptr;
    QLineEdit* titleEdit = nullptr;
    QPushButton* deleteButton = nullptr;
};
