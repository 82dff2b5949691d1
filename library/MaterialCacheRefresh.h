#pragma once
// A refresh of the material cache: the four lists read afresh from the
// library database through a controller on the caller's own connection
// ("MainWidgetUI", "HomewidgetUI", "MaterialLibDialog",
// "CutterLibWgt_ImportMaterials"). Each list is filled in place, so a held
// reference sees the new rows; a list whose table is missing or whose read
// fails keeps what it held.

#include <QString>

void refreshMaterialCache(const QString& connectionName);
