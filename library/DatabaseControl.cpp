#include "DatabaseControl.h"

#include <QDebug>

DatabaseControl::DatabaseControl(const QString& connectionName, QObject* parent)
    : QObject(parent), name(connectionName)
{
}

bool DatabaseControl::connected() const
{
    if (isOpen())
        return true;
    qDebug() << "Error: Failed to connect database.";
    return false;
}

void DatabaseControl::getMachinesDatas(QList<cam_MachineInfo>&)
{
    connected();
}

void DatabaseControl::getMaterialsDatas(QList<MaterialInfo>&)
{
    connected();
}

void DatabaseControl::getMaterialObjDatas(QList<MaterialObj>&)
{
    connected();
}

void DatabaseControl::getMaterialSpecsDatas(QList<MaterialSpec>&)
{
    connected();
}
