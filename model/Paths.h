#pragma once
// The base of every machining operation: identity, kind, depth and safe
// position, the cutters it owns, the meshes and STEP faces it was made from,
// its generation state and the preview meshes generation made for it.

#include "model/Depth.h"
#include "model/FaceSelectionJson.h"
#include "model/PathType.h"
#include "model/SafePosition.h"
#include "model/Tool.h"
#include "model/WorkBasis.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Paths
{
public:
    // Result index of a generation -> uuids of the preview meshes made for it.
    using GcodeMeshesUuidMap = std::map<int32_t, std::vector<std::string>>;
    // STEP mesh uuid -> numbers (> 0) of its chosen faces.
    using FaceSelectionMap = FaceSelectionJson::Map;

    // A fresh braced uuid as identity; the kind is left at 0 for the creator.
    Paths();
    // Copies keep the source's identity and own deep copies of its cutters;
    // the generation state, angle, time, preview map, rest-machining fields
    // and the from-default flag start as in a new operation. A null pointer
    // copies a new operation.
    Paths(const Paths& other);
    explicit Paths(const Paths* other);
    // Assigns what the copies copy; the target's own cutters are deleted and
    // replaced by deep copies.
    Paths& operator=(const Paths& other);
    virtual ~Paths();

    // The fourteen base keys (and "partCollision", "leftStanding",
    // "verdictLeft", "verdictNote" and "stale" when set); subclasses add
    // their own.
    virtual QJsonObject toJson() const;
    // Never fails: missing or mistyped keys give empty values. The cutters
    // held before are deleted and replaced by those of the object.
    virtual void fromJson(QJsonObject object);
    virtual void Func() {}

    std::string getId() const { return id; }
    void setId(std::string value) { id = std::move(value); }
    QString getPathName() const { return pathName; }
    void setPathName(const QString& value) { pathName = value; }
    PathType getType() const { return type; }
    void setType(const PathType& value) { type = value; }
    bool getShowState() const { return showState; }
    void setShowState(bool value) { showState = value; }
    // The operation's own record, changed in place by the callers.
    Depth* getDepth() { return &depth; }
    const Depth* getDepth() const { return &depth; }
    void setDepth(const Depth& value) { depth = value; }
    SafePosition getSafePosition() const { return safePosition; }
    void setSafePosition(const SafePosition& value) { safePosition = value; }

    // The cutters themselves, not copies.
    QList<Tool*> getTools() const { return tools; }
    // Takes ownership of the given cutters; the old ones are not deleted
    // (callers that replace cutters call clearTools first).
    void setTools(const QList<Tool*>& value) { tools = value; }
    // Takes ownership; a null pointer is ignored.
    void appendTool(Tool* tool);
    void clearTools();

    std::vector<std::string> getSelectedMeshesUuid() const { return selectedMeshesUuid; }
    void setSelectedMeshesUuid(std::vector<std::string> value)
    {
        selectedMeshesUuid = std::move(value);
    }
    int32_t getSelectObjCount() const { return selectObjCount; }
    void setSelectObjCount(const int32_t& value) { selectObjCount = value; }
    PathState getPathState() const { return pathState; }
    // Any state but Stale also drops the stale reason.
    void setPathState(const PathState& value);
    // Why a stale toolpath no longer holds, in the card's words; empty
    // unless the state is Stale. Stored as "stale" only when set.
    QString getStaleReason() const { return staleReason; }
    // Makes a generated toolpath stale with `reason`; any other state is
    // left as it is. True when it changed the state.
    bool makeStale(const QString& reason);
    // What the last generation was made on (none before one, and in an
    // opened project until the next check takes the present basis). Not
    // stored and not copied.
    const std::optional<WorkBasis>& getBasis() const { return basis; }
    void setBasis(std::optional<WorkBasis> value) { basis = std::move(value); }
    // What the check after generation found of the tool inside the part:
    // one sentence, empty when it found nothing. Stored as "partCollision"
    // only when set, so files without it read as before.
    QString getPartCollision() const { return partCollision; }
    // `copper`: the finding is the board's own, copper its cut leaves
    // joined (said first, before any fault of the tool). It is set and
    // cleared with the finding, and stored as "copperJoined" only when set.
    void setPartCollision(const QString& value, bool copper = false)
    {
        partCollision = value;
        copperJoined = copper && !value.isEmpty();
    }
    bool getCopperJoined() const { return copperJoined; }
    // What a made toolpath leaves standing that its cutters reach round but
    // cannot enter, and why: one sentence, empty when nothing stands.
    // Stored as "leftStanding" only when set.
    QString getLeftStanding() const { return leftStanding; }
    void setLeftStanding(const QString& value) { leftStanding = value; }
    // What the job's verdict (the replay of every operation on the stock)
    // names of the material this toolpath should have cut and left
    // standing, and the note it gives when it names nothing on a made
    // toolpath ("Made within 0.1 mm ..."); both empty when no replay
    // judged it. Stored as "verdictLeft" and "verdictNote" only when set.
    QString getVerdictLeft() const { return verdictLeft; }
    void setVerdictLeft(const QString& value) { verdictLeft = value; }
    QString getVerdictNote() const { return verdictNote; }
    void setVerdictNote(const QString& value) { verdictNote = value; }
    double getPathAngle() const { return pathAngle; }
    void setPathAngle(double value) { pathAngle = value; }
    double getEstimatedProcessingTime() const { return estimatedProcessingTime; }
    void setEstimatedProcessingTime(double value) { estimatedProcessingTime = value; }
    std::string getGcodeString() const { return gcodeString; }
    void setGcodeString(std::string value) { gcodeString = std::move(value); }
    GcodeMeshesUuidMap getMapGcodeMeshesUuid() const { return mapGcodeMeshesUuid; }
    void setMapGcodeMeshesUuid(const GcodeMeshesUuidMap& value) { mapGcodeMeshesUuid = value; }
    FaceSelectionMap getStepMeshFaceSelectionMap() const { return stepMeshFaceSelectionMap; }
    void setStepMeshFaceSelectionMap(const FaceSelectionMap& value)
    {
        stepMeshFaceSelectionMap = value;
    }
    void clearStepMeshFaceSelectionMap() { stepMeshFaceSelectionMap.clear(); }
    QString getThumbnailImage() const { return thumbnailImage; }
    void setThumbnailImage(const QString& value) { thumbnailImage = value; }
    // Set only by open_file: the parameters came from the shipped defaults.
    bool IsFromDefaultConfig() const { return fromDefaultConfig; }
    bool IsEnableRestMachining() const { return enableRestMachining; }
    void setIsEnableRestMachining(bool value) { enableRestMachining = value; }
    // Earlier operations of the same coordinate system; not owned.
    QList<Paths*> getLstPrePaths() const { return lstPrePaths; }
    void setLstPrePaths(const QList<Paths*>& value) { lstPrePaths = value; }

    // "[T" + the cutters' numbers in list order joined by "," + "]", or an
    // empty text without cutters.
    QString getToolNumberStr() const;

    // Default-parameter files of the operation's kind (see DefaultParamFiles).
    // An empty name stands for the kind's own file.
    QJsonObject open_file(QString name);
    bool loadJsonFile(QString name);
    void save_file(QJsonObject object, QString name);

private:
    void copyPersistentFields(const Paths& other);
    void deleteTools();

    std::string id;
    QString pathName;
    PathType type{};
    bool showState = true;
    Depth depth;
    SafePosition safePosition;
    QList<Tool*> tools; // owned
    std::vector<std::string> selectedMeshesUuid;
    int32_t selectObjCount = 0;
    PathState pathState = PathState::None;
    QString staleReason;
    std::optional<WorkBasis> basis;
    QString partCollision;
    bool copperJoined = false;
    QString leftStanding;
    QString verdictLeft;
    QString verdictNote;
    double pathAngle = -1.0;                 // not set
    double estimatedProcessingTime = 3120.0; // seconds
    std::string gcodeString;
    GcodeMeshesUuidMap mapGcodeMeshesUuid;
    FaceSelectionMap stepMeshFaceSelectionMap;
    QString thumbnailImage;
    bool fromDefaultConfig = false;
    bool enableRestMachining = true;
    QList<Paths*> lstPrePaths; // not owned
};
