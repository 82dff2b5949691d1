#pragma once
// The process-wide cache of the database's machine types, material
// categories, materials and stock sizes. The pages read these
// lists instead of the database; refreshes fill them in place.

#include "library/MaterialInfo.h"
#include "library/MaterialObj.h"
#include "library/MaterialSpec.h"
#include "library/cam_MachineInfo.h"

#include <QList>

class MaterialDataCtrl
{
public:
    // The one instance, made on the first call; all lists start empty.
    static MaterialDataCtrl* getInstance();

    // The held lists themselves, to read, edit in place or refill.
    // A project's machine type is an index into the machine list.
    QList<cam_MachineInfo>& getLstMachine() { return lstMachine; }
    QList<MaterialInfo>& getLstMaterial() { return lstMaterial; }
    QList<MaterialObj>& getLstMaterialObj() { return lstMaterialObj; }
    QList<MaterialSpec>& getLstMaterialSpec() { return lstMaterialSpec; }

    void setLstMachine(const QList<cam_MachineInfo>& list) { lstMachine = list; }
    void setLstMaterial(const QList<MaterialInfo>& list) { lstMaterial = list; }
    void setLstMaterialObj(const QList<MaterialObj>& list) { lstMaterialObj = list; }
    void setLstMaterialSpec(const QList<MaterialSpec>& list) { lstMaterialSpec = list; }

private:
    MaterialDataCtrl() = default;

    QList<cam_MachineInfo> lstMachine;
    QList<MaterialInfo> lstMaterial;
    QList<MaterialObj> lstMaterialObj;
    QList<MaterialSpec> lstMaterialSpec;
};
