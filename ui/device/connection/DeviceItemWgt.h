#pragma once
// One row of the device list and of the add-device dialog: the link's icon
// (for a Wi-Fi machine also whether it was heard and is busy), a coloured
// badge with the machine's state word, the name, and for known machines a
// delete button. The name always shows its beginning.

#include "machine/transport/ConnectionType.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class DeviceItemWgt : public QWidget
{
    Q_OBJECT

public:
    DeviceItemWgt(const QString& name, const ConnectionType& kind, const bool& found,
                  const bool& busy, const QString& state, QWidget* parent = nullptr);
    ~DeviceItemWgt() override;

    void setDeviceState(const QString& state);
    void setConnState(const bool& found, const bool& busy);
    void setDisplayName(const QString& name);
    void setIsShowDeleteBtn(const bool& show);

    ConnectionType connectionType() const { return m_kind; }

    // The kind icon's style sheet for a kind and, for Wi-Fi, its flags.
    static QString iconStyleSheet(ConnectionType kind, bool found, bool busy);
    // The badge's colours for a state word; empty for words without colours.
    static QString badgeStyleSheet(const QString& state);

signals:
    void sigDeleteDevice();

private slots:
    void on_btnImgDevDel_clicked();

private:
    void buildForm();
    void showNameStart();

    ConnectionType m_kind;
    QLabel* m_lblConnType = nullptr;
    QLabel* m_lblDeviceState = nullptr;
    QLabel* m_lblDeviceStateStr = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_btnImgDevDel = nullptr;
    QPushButton* m_btnImgDevRename = nullptr;
};
