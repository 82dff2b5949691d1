/*
 * Keeps one process-wide pointer to the installed catalog and answers current() with it, or with
 * an empty catalog while it is null. A reference taken from current() before an install() still
 * names the previous catalog.
 */
#include "MaterialCatalog.h"

namespace {

class EmptyCatalog final : public MaterialCatalog {
public:
    const QList<cam_MachineInfo>& getLstMachine() const override { return machines; }
    const QList<MaterialInfo>& getLstMaterial() const override { return materials; }
    const QList<MaterialObj>& getLstMaterialObj() const override { return objects; }
    const QList<MaterialSpec>& getLstMaterialSpec() const override { return specs; }

private:
    QList<cam_MachineInfo> machines;
    QList<MaterialInfo> materials;
    QList<MaterialObj> objects;
    QList<MaterialSpec> specs;
};

// Returns the pointer by reference, so install() can assign through the call.
const MaterialCatalog*& installed()
{
    static const MaterialCatalog* catalog = nullptr;
    return catalog;
}

} // namespace

const MaterialCatalog& MaterialCatalog::current()
{
    // Static because the returned reference, and the lists reached through it, must outlive this
    // call.
    static const EmptyCatalog empty;
    const MaterialCatalog* catalog = installed();
    return catalog ? *catalog : empty;
}

void MaterialCatalog::install(const MaterialCatalog* catalog)
{
    installed() = catalog;
}
