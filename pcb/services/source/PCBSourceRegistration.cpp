// Turning an imported layer file into a source of the open project's PCB
// part, and the small mapping rules the wizard's pages share with it.
#include "pcb/services/source/PCBSourceService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBLayerTextScan.h"

#include "model/Graphics.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// Turns an imported file and its scene layers into a source record, then derives sides and
// machining flags from the whole set of sources. registerSource classifies the file, sets the
// mapping state, ties the layers to the record and gives it a parse status before appending it.
// refreshBoardMode then recomputes the board mode from the listed sources and hands execution
// sides to drills and outlines. Eligibility is judged after that, because it reads the status,
// mapping state and execution side the earlier steps wrote.
const char* const kRecognised = "Recognized from the file extension or file name.";
const char* const kUndetermined =
    "Board side or layer type could not be determined from the file name.";
const char* const kConflicting =
    "File extension and file name contain conflicting layer information.";
const char* const kLegacyCapability = "legacy-import-v1";
const char* const kEmptyCapability = "empty-source-detection-v1";
const char* const kEmptyReason = "The PCB source is valid but contains no drawable geometry.";
const char* const kNoGeometryReason = "No PCB geometry was created for this file.";

bool isDrillOrOutline(PCBLayerType type)
{
    return type == PCBLayerType::Drill || type == PCBLayerType::Outline;
}

// Decides which sources refreshBoardMode counts and assigns sides to. An Empty file fails here
// although it parsed correctly, since it puts nothing on the board.
bool parsedUsable(PCBParseStatus status)
{
    return status != PCBParseStatus::Unsupported && status != PCBParseStatus::Error &&
           status != PCBParseStatus::Empty;
}

// The order of the tests matters: a conflict wins even over Ignore, and Ignore comes before the
// Unknown test so that an ignored file with no known side needs no review. SharedMechanical with
// Drill is AutoClassified, with Copper it is NeedsReview.
void applyMapping(PCBSourceRecord& record, const PCBSourceService::Classification& found)
{
    const auto set = [&record](const char* state, const char* reason, bool preserve) {
        record.strMappingState = QLatin1String(state);
        record.mappingReason = QLatin1String(reason);
        record.preserveImportMappingPosition = preserve;
    };
    if (found.conflicting)
        set("NeedsReview", kConflicting, true);
    else if (found.layerType == PCBLayerType::Ignore)
        set("AutoClassified", kRecognised, false);
    else if (found.side == PCBSourceSide::Unknown || found.layerType == PCBLayerType::Unknown)
        set("NeedsReview", kUndetermined, true);
    else if (found.side == PCBSourceSide::SharedMechanical && !isDrillOrOutline(found.layerType))
        set("NeedsReview", kUndetermined, true);
    else
        set("AutoClassified", kRecognised, false);
}

bool fileIsEmptyValidSource(const QString& path)
{
    QFile file(path);
    // An unreadable file counts as not empty, so setParserState records it as Error.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool drillSuffix = suffix == QLatin1String("drl") || suffix == QLatin1String("xln");
    return PCBLayerTextScan::isEmptyValidSource(file.readAll(), drillSuffix);
}

// The "basic" and "pad" layers of the file, each a Graphics of one mesh.
void addImportedLayers(Scene* scene, PCBSourceRecord& record, const QList<Graphics*>& layers)
{
    // Roles already recorded are left as they are, so a second call adds no duplicates.
    if (layers.isEmpty() || !record.importedLayers.isEmpty() || !scene)
        return;
    for (Graphics* layer : layers) {
        if (!layer)
            continue;
        const std::vector<std::string> uuids = layer->getMeshesUuidList();
        // The role is read from a mesh's name, so a layer with no mesh or several gets none.
        if (uuids.size() != 1)
            continue;
        const Mesh* mesh = scene->getMeshById(uuids.front());
        if (!mesh)
            continue;
        const QString role =
            PCBSourceService::importedLayerRole(QString::fromStdString(mesh->name));
        if (role.isEmpty())
            continue;
        PCBImportedLayerInfo info;
        info.role = role;
        // Each role has a reference of its own to this one layer, beside the record's reference
        // that covers all of them.
        PCBSourceService::appendGraphicsToReference(info.objectReference, {layer});
        record.importedLayers.append(info);
    }
}

// Runs after the layers were appended to the reference, because a record without new layers that
// already designates something keeps its status.
void setParserState(PCBSourceRecord& record, const QString& path, bool hadLayers)
{
    if (hadLayers) {
        record.status = PCBParseStatus::Ready;
        record.capabilityVersion = QLatin1String(kLegacyCapability);
        record.reason.clear();
        return;
    }
    if (record.objectReference.hasReference())
        return;
    record.objectReference.referenceState = PCBReferenceState::Missing;
    if (fileIsEmptyValidSource(path)) {
        record.status = PCBParseStatus::Empty;
        record.capabilityVersion = QLatin1String(kEmptyCapability);
        record.reason = QLatin1String(kEmptyReason);
        // The reference stays Missing but carries no reason: an empty file is expected to have no
        // layers.
        record.objectReference.reason.clear();
    } else {
        record.status = PCBParseStatus::Error;
        record.capabilityVersion = QLatin1String(kLegacyCapability);
        record.reason = QLatin1String(kNoGeometryReason);
        record.objectReference.reason = record.reason;
    }
}

} // namespace

bool PCBSourceService::registerSource(ProjectInfo& project, Scene* scene, const QString& path,
                                      const QList<Graphics*>& layers, const QString& originalPath,
                                      const QString& originalFileName, const QString& contentHash)
{
    // Layers are proof enough of an import, so the suffix matters only when there are none.
    if (layers.isEmpty() && !hasPCBLayerSuffix(path))
        return false;
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (pcb.bReadOnly)
        return false;

    PCBSourceRecord record;
    record.sourceId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only a null hash is computed from the file; an empty but non-null one is stored as given.
    record.importContentSha256 = contentHash.isNull() ? contentSha256(path) : contentHash;
    QString fileName = originalFileName;
    if (fileName.isEmpty())
        fileName = QFileInfo(path).fileName();
    // QFileInfo gives an empty name for a path ending in a slash; the path itself then serves as
    // the name.
    if (fileName.isEmpty())
        fileName = path;
    record.originalFileName = fileName;
    record.originalFilePath = originalPath.isEmpty() ? normalizedSourcePath(path) : originalPath;
    record.displayName = fileName;

    // Classification uses the path actually read, not the original name or path passed in.
    const Classification found = classifyFile(path);
    record.sourceSide = found.side;
    record.executionSide = executionSide(found.side);
    record.layerType = found.layerType;
    // One known half is enough: Top with an Unknown type still counts as FileName.
    record.classificationSource =
        found.side != PCBSourceSide::Unknown || found.layerType != PCBLayerType::Unknown
            ? PCBClassificationSource::FileName
            : PCBClassificationSource::Unknown;
    applyMapping(record, found);
    record.strSourceKind = record.layerType == PCBLayerType::Drill ? QStringLiteral("Excellon")
                                                                   : QStringLiteral("Gerber");
    record.machiningEnabled = false;

    // The reference must be filled before setParserState, which tests it.
    appendGraphicsToReference(record.objectReference, layers);
    addImportedLayers(scene, record, layers);
    setParserState(record, path, !layers.isEmpty());

    pcb.sources.append(record);
    // The record is appended first because the board mode is derived from the list, and the new
    // source may change the sides of others.
    refreshBoardMode(pcb);
    // Eligibility is read from the list's copy, since the refresh does not reach the local record.
    // A shared outline starts Unassigned and gets Top here when only Top layers are present.
    PCBSourceRecord& added = pcb.sources.last();
    added.machiningEnabled = isMachiningEligible(added);
    return true;
}

// Gives the same verdict as applyMapping for a file without a conflict, so the two must change
// together. Ignore with an Unknown side needs no review; Top with an Unknown type does.
bool PCBSourceService::mappingNeedsReview(PCBSourceSide side, PCBLayerType type)
{
    if (type == PCBLayerType::Ignore)
        return false;
    if (side == PCBSourceSide::Unknown || type == PCBLayerType::Unknown)
        return true;
    return side == PCBSourceSide::SharedMechanical && !isDrillOrOutline(type);
}

// SharedMechanical gives Unassigned like Unknown; refreshBoardMode later fills in the side for
// drills and outlines.
PCBExecutionSide PCBSourceService::executionSide(PCBSourceSide side)
{
    switch (side) {
    case PCBSourceSide::Top:
        return PCBExecutionSide::Top;
    case PCBSourceSide::Bottom:
        return PCBExecutionSide::Bottom;
    default:
        return PCBExecutionSide::Unassigned;
    }
}

// Works in two passes, as the sides set in the second depend on the mode found in the first.
// Drills are left out of the first, so rewriting their side cannot alter the mode on the next
// call.
void PCBSourceService::refreshBoardMode(SchemeInfoPCB& pcb)
{
    bool top = false;
    bool bottom = false;
    for (const PCBSourceRecord& source : pcb.sources) {
        if (source.layerType == PCBLayerType::Drill || source.layerType == PCBLayerType::Ignore ||
            !parsedUsable(source.status))
            continue;
        top = top || source.sourceSide == PCBSourceSide::Top;
        bottom = bottom || source.sourceSide == PCBSourceSide::Bottom;
    }
    // Top copper with Bottom soldermask gives DoubleSided. A shared outline alone sets neither
    // flag, so the mode is Unknown and the outline stays Unassigned.
    pcb.boardMode = top && bottom ? PCBBoardMode::DoubleSided
                    : top         ? PCBBoardMode::SingleTop
                    : bottom      ? PCBBoardMode::SingleBottom
                                  : PCBBoardMode::Unknown;

    // A shared outline is cut where the board mode cuts it, from the Bottom
    // of a double-sided board. A drill file stays Shared: it is drilled
    // from the first side machined (the Top of a double-sided board, with
    // its dowel pins), mirrored with the Bottom layers on a board machined
    // from the Bottom alone. A drill file stored Bottom or Top by the old
    // rule, which rewrote its side, is read as the Shared file it was.
    const PCBExecutionSide outlineSide = sharedOutlineSide(pcb.boardMode);
    const PCBExecutionSide drillSide = sharedDrillSide(pcb.boardMode);
    for (PCBSourceRecord& source : pcb.sources) {
        if (!isDrillOrOutline(source.layerType) || !parsedUsable(source.status))
            continue;
        if (source.layerType == PCBLayerType::Outline) {
            source.executionSide = source.sourceSide == PCBSourceSide::SharedMechanical
                                       ? outlineSide
                                       : executionSide(source.sourceSide);
            continue;
        }
        // A drill file the user gave a side of its own keeps it, whatever
        // side another layer is given later.
        const bool ownDrillSide =
            source.classificationSource == PCBClassificationSource::User &&
            (source.sourceSide == PCBSourceSide::Top || source.sourceSide == PCBSourceSide::Bottom);
        if (ownDrillSide) {
            source.executionSide = executionSide(source.sourceSide);
            continue;
        }
        // Reached also by a drill whose Top or Bottom came from its file name: without the user's
        // choice it becomes shared again.
        source.sourceSide = PCBSourceSide::SharedMechanical;
        source.executionSide = drillSide;
    }
}

// Differs from sharedDrillSide only for DoubleSided, where the outline goes to Bottom and the
// drill to Top.
PCBExecutionSide PCBSourceService::sharedOutlineSide(PCBBoardMode mode)
{
    switch (mode) {
    case PCBBoardMode::SingleTop:
        return PCBExecutionSide::Top;
    case PCBBoardMode::SingleBottom:
    case PCBBoardMode::DoubleSided:
        return PCBExecutionSide::Bottom;
    default:
        return PCBExecutionSide::Unassigned;
    }
}

PCBExecutionSide PCBSourceService::sharedDrillSide(PCBBoardMode mode)
{
    switch (mode) {
    case PCBBoardMode::SingleTop:
    case PCBBoardMode::DoubleSided:
        return PCBExecutionSide::Top;
    case PCBBoardMode::SingleBottom:
        return PCBExecutionSide::Bottom;
    default:
        return PCBExecutionSide::Unassigned;
    }
}

bool PCBSourceService::machinedOnSide(const PCBSourceRecord& source, PCBExecutionSide side)
{
    if (source.status == PCBParseStatus::Empty || side == PCBExecutionSide::Unassigned)
        return false;
    if (source.sourceSide != PCBSourceSide::SharedMechanical)
        return executionSide(source.sourceSide) == side;
    // The execution side is not consulted for a shared outline: on a double-sided board it is
    // Bottom, yet the layers also stand on Top. Bottom counts only once the copy's reference names
    // something.
    if (source.layerType == PCBLayerType::Outline)
        return side == PCBExecutionSide::Top || source.sharedBottomObjectReference.hasReference();
    // Relies on refreshBoardMode having set the execution side for the current set of sources.
    return source.executionSide == side;
}

// Call it after refreshBoardMode: a shared drill or outline is Unassigned until then and would be
// turned down.
bool PCBSourceService::isMachiningEligible(const PCBSourceRecord& record)
{
    if (record.status != PCBParseStatus::Ready || record.usesRelativeCoordinates ||
        !record.unsupportedConstructs.isEmpty())
        return false;
    if (record.strMappingState == QLatin1String("NeedsReview") ||
        record.strMappingState == QLatin1String("Conflict") ||
        record.executionSide == PCBExecutionSide::Unassigned)
        return false;
    // Types are admitted by name, so Ignore, Unknown and a type added later stay out until listed.
    switch (record.layerType) {
    case PCBLayerType::Copper:
    case PCBLayerType::Soldermask:
    case PCBLayerType::Silkscreen:
    case PCBLayerType::Drill:
    case PCBLayerType::Outline:
        break;
    default:
        return false;
    }
    return record.sourceSide != PCBSourceSide::Unknown;
}

void PCBSourceService::appendGraphicsToReference(PCBObjectReference& reference,
                                                 const QList<Graphics*>& layers)
{
    for (const Graphics* layer : layers) {
        if (!layer)
            continue;
        // Only the first layer's id is kept. With layers 5 and 6, graphicsId becomes 5 and layer 6
        // is reachable only through its mesh uuids.
        if (reference.graphicsId < 0)
            reference.graphicsId = layer->getId();
        for (const std::string& uuid : layer->getMeshesUuidList()) {
            const QString text = QString::fromStdString(uuid);
            if (!reference.meshUuids.contains(text))
                reference.meshUuids.append(text);
        }
    }
    // A list that adds nothing to an empty reference leaves its state and reason untouched.
    if (reference.hasReference()) {
        reference.referenceState = PCBReferenceState::Valid;
        reference.reason.clear();
    }
}

// "board--top--Pad" gives "pad", and a plain "basic" without dashes is taken whole.
// "board--copper" gives an empty string, which makes addImportedLayers skip the layer.
QString PCBSourceService::importedLayerRole(const QString& meshName)
{
    const int at = meshName.lastIndexOf(QLatin1String("--"));
    const QString role = (at < 0 ? meshName : meshName.mid(at + 2)).trimmed().toLower();
    return role == QLatin1String("basic") || role == QLatin1String("pad") ? role : QString();
}
