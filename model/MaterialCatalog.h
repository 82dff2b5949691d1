#pragma once
// The cached machine and material lists of the material and machine
// database, as the model reads them. The database cache, which sits above
// the model, implements this and installs itself; until then the lists are
// empty.

#include "MaterialInfo.h"
#include "MaterialObj.h"
#include "MaterialSpec.h"
#include "cam_MachineInfo.h"

#include <QList>

class MaterialCatalog {
public:
    virtual ~MaterialCatalog() = default;

    // A project's machine type is an index into this list.
    virtual const QList<cam_MachineInfo>& getLstMachine() const = 0;
    virtual const QList<MaterialInfo>& getLstMaterial() const = 0;
    virtual const QList<MaterialObj>& getLstMaterialObj() const = 0;
    virtual const QList<MaterialSpec>& getLstMaterialSpec() const = 0;

    // The installed catalog, or an empty one.
    static const MaterialCatalog& current();
    // The catalog is borrowed; null goes back to the empty one.
    static void install(const MaterialCatalog* catalog);
};
