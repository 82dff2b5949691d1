/*
 * Refills the four lists of the one MaterialDataCtrl through a single DatabaseControl; nothing is
 * returned, so callers read the result from the cache itself.
 */
#include "library/MaterialCacheRefresh.h"

#include "library/DatabaseControl.h"
#include "library/MaterialDataCtrl.h"

void refreshMaterialCache(const QString& connectionName)
{
    DatabaseControl database(connectionName);
    MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
    database.getMachinesDatas(cache->getLstMachine());
    database.getMaterialsDatas(cache->getLstMaterial());
    database.getMaterialObjDatas(cache->getLstMaterialObj());
    database.getMaterialSpecsDatas(cache->getLstMaterialSpec());
}
