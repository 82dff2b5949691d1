#pragma once
// One row of the "Add Files" list: the file's type badge, name and size,
// and a button that asks for the row's removal. Only the file kinds the
// program knows get a badge; any other suffix leaves it blank, so a file
// name never becomes part of the row's style sheet.

#include <QString>
#include <QWidget>

class QLabel;

class FileSelectorItem : public QWidget
{
    Q_OBJECT

public:
    explicit FileSelectorItem(QWidget* parent = nullptr);
    ~FileSelectorItem() override;

    void setContents(const QString& filePath, const QString& sizeText);
    QString getFilePath() const { return m_filePath; }

    // The badge picture of a suffix (any case), empty for an unknown one.
    static QString suffixPicture(const QString& suffix);

signals:
    void sigRemoveClicked(FileSelectorItem* item);

private slots:
    void on_btnClose_clicked();

private:
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_size = nullptr;
    QString m_filePath;
};
