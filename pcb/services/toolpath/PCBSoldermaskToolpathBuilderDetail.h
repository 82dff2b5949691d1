#pragma once
// The solder-mask builder's own rules: which processes run, where their
// geometry comes from and what one pocket is made of.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Scene;

class PCBLayerStrategyInfo;
class PCBSourceRecord;
class Pocket2DPath;
class ProjectInfo;
class SchemeInfoPCB;

class PCBSoldermaskToolpathBuilderDetail
{
public:
    PCBSoldermaskToolpathBuilderDetail() = delete;

    // Enabled solder-mask processes, Top ones in list order, then Bottom.
    static QList<const PCBLayerStrategyInfo*> enabledStrategies(const SchemeInfoPCB& pcb);
    // "geometrySource", "mappedSoldermask" when absent.
    static QString geometryMode(const PCBLayerStrategyInfo& process);
    // The source's basic layers: those marked "--basic" when any is,
    // otherwise all; never a "--pad" layer.
    static void appendCanonicalBasicMeshes(Scene* scene, const ProjectInfo& project,
                                           const PCBSourceRecord& source, QStringList& ids,
                                           QSet<QString>& seen);
    static void appendPadMeshes(Scene* scene, const ProjectInfo& project,
                                const PCBSourceRecord& source, QStringList& ids,
                                QSet<QString>& seen);
    // The process's opening geometry, board-outline loops taken out.
    static bool resolveMeshes(Scene* scene, const ProjectInfo& project,
                              const PCBLayerStrategyInfo& process, QStringList& ids,
                              QString* error);
    static bool validateStrategy(Scene* scene, const ProjectInfo& project,
                                 const PCBLayerStrategyInfo& process, QString* error,
                                 bool withGeometry);
    // Null with the failing check's text.
    static Pocket2DPath* createPath(Scene* scene, const ProjectInfo& project,
                                    const PCBLayerStrategyInfo& process, QString* error);
};
