#pragma once
// The silkscreen builder's own rules: which processes run, how their
// laser parameters are read and checked, and what one operation holds.
// A parameter of another JSON type than its own reads as its default.

#include <QList>
#include <QString>
#include <QStringList>

class Scene;

class LaserVectorPath;
class PCBLayerStrategyInfo;
class ProjectInfo;
class SchemeInfoPCB;

class PCBLaserToolpathBuilderDetail
{
public:
    PCBLaserToolpathBuilderDetail() = delete;

    static QString key(const char* name);
    // Enabled silkscreen processes, Top ones in list order, then Bottom.
    static QList<const PCBLayerStrategyInfo*> enabledStrategies(const SchemeInfoPCB& pcb);
    static double parameterDouble(const PCBLayerStrategyInfo& process, const char* name,
                                  double fallback);
    // A number that is not whole reads as the default; one beyond the int
    // range is held at its end, so that the range check still refuses it.
    static int parameterInt(const PCBLayerStrategyInfo& process, const char* name, int fallback);
    static bool parameterBool(const PCBLayerStrategyInfo& process, const char* name, bool fallback);
    // The process's silkscreen meshes, board-outline loops taken out.
    static bool resolveMeshes(Scene* scene, const ProjectInfo& project,
                              const PCBLayerStrategyInfo& process, QStringList& ids,
                              QString* error);
    static bool validateParameters(const PCBLayerStrategyInfo& process, QString* error);
    static bool validateStrategy(Scene* scene, const ProjectInfo& project,
                                 const PCBLayerStrategyInfo& process, QString* error,
                                 bool withGeometry);
    // Null with the failing check's text.
    static LaserVectorPath* createPath(Scene* scene, const ProjectInfo& project,
                                       const PCBLayerStrategyInfo& process, QString* error);
};
