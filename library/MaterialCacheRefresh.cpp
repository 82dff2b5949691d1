#include "MaterialCacheRefresh.h"

#include "DatabaseControl.h"
#include "MaterialDataCtrl.h"

void refreshMaterialCache(const QString& connectionName)
{
    DatabaseControl database(connectionName);
    MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
    database.getMachinesDatas(cache->getLstMachine());
    database.getMaterialsDatas(cache->getLstMaterial());
    database.getMaterialObjDatas(cache->getLstMaterialObj());
    database.getMaterialSpecsDatas(cache->getLstMaterialSpec());
}
