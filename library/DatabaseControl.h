#pragma once
// The local database of machines, materials and cutters. The database
// itself is not there yet: every read reports that it cannot connect and
// leaves the caller's list as it was, so the caches keep what they hold.

#include "MaterialInfo.h"
#include "MaterialObj.h"
#include "MaterialSpec.h"
#include "cam_MachineInfo.h"

#include <QList>
#include <QObject>
#include <QString>

class DatabaseControl : public QObject
{
public:
    explicit DatabaseControl(const QString& connectionName, QObject* parent = nullptr);

    QString connectionName() const { return name; }
    bool isOpen() const { return false; }

    // Replace the list with the table's rows when the query succeeds; log
    // the failure and keep the list otherwise.
    void getMachinesDatas(QList<cam_MachineInfo>& list);
    void getMaterialsDatas(QList<MaterialInfo>& list);
    void getMaterialObjDatas(QList<MaterialObj>& list);
    void getMaterialSpecsDatas(QList<MaterialSpec>& list);

private:
    // False (and logged) while no database can be opened.
    bool connected() const;

    QString name;
};
