/*
 * Copies, destroys and converts to and from JSON the complete record of a project. Coordinate
 * systems and model layers are held by raw pointer and belong to the record, so copying duplicates
 * them and deleteOwned frees them; the remaining members are plain values. The scheme type decides
 * which scheme records are written and read, so fromJson sets it before calling readSchemes. The
 * save date comes from a date source shared by all records. A new member needs a line in copyPlain
 * or copyOwned, and in both toJson and fromJson if it is to be saved.
 */
#include "project/ProjectInfo.h"

#include "model/JsonFields.h"

#include <QJsonArray>
#include <QJsonValue>

using namespace JsonFields;

namespace {

// Kept as a static inside the function so that it is built on first use, even when that happens
// during the start-up of another static object. All projects share this one source.
ProjectInfo::DateSource& dateSource()
{
    static ProjectInfo::DateSource source;
    return source;
}

// While no source is set, the system's local date is used.
QDate today()
{
    const ProjectInfo::DateSource& source = dateSource();
    return source ? source() : QDate::currentDate();
}

// The scheme objects of the five guided modes that have a record of their
// own; PCB projects store theirs beside them.
const char* const kSchemeKeys[] = {"SchemeInfo3DRelief", "SchemeInfo4DRelief", "SchemeInfo2DCNC",
                                   "SchemeInfo2DLaser", "SchemeInfo3DCNC"};

// A coordinate system holds operations of many classes and no copy of its
// own; its JSON form is exactly what the project keeps of it.
Coordinates* copyOf(const Coordinates* coordinates)
{
    // A null entry stays null, so the copied map keeps the same keys as the original.
    if (!coordinates)
        return nullptr;
    auto* copy = new Coordinates;
    copy->fromJson(coordinates->toJson());
    return copy;
}

} // namespace

// The new record's containers start empty, which copyOwned relies on: it only adds entries and
// frees nothing.
ProjectInfo::ProjectInfo(const ProjectInfo& other)
{
    copyPlain(other);
    copyOwned(other);
}

ProjectInfo& ProjectInfo::operator=(const ProjectInfo& other)
{
    if (this == &other)
        return *this;
    // Copy first, so a failure leaves this record whole.
    ProjectInfo copy(other);
    // The old objects must be freed before the swap. deleteOwned also empties both containers, so
    // the swap hands the temporary copy nothing to delete when it goes out of scope.
    deleteOwned();
    copyPlain(copy);
    // The copy's objects change hands; the copy dies empty.
    lstCoordinate.swap(copy.lstCoordinate);
    lst3DModels.swap(copy.lst3DModels);
    return *this;
}

ProjectInfo::~ProjectInfo()
{
    deleteOwned();
}

// qDeleteAll frees the objects but leaves their pointers in the container. Clearing afterwards
// prevents a second delete by the destructor and lets fromJson refill the same containers. Null
// entries are harmless to delete.
void ProjectInfo::deleteOwned()
{
    qDeleteAll(lstCoordinate);
    lstCoordinate.clear();
    qDeleteAll(lst3DModels);
    lst3DModels.clear();
}

// Leaves out lstCoordinate and lst3DModels on purpose: copying those pointers would give two
// records the same objects, and both would delete them. A member forgotten here is silently lost
// in every copy and assignment.
void ProjectInfo::copyPlain(const ProjectInfo& other)
{
    strProjectName = other.strProjectName;
    nSaveDate = other.nSaveDate;
    emUnit = other.emUnit;
    machine = other.machine;
    emMachineType = other.emMachineType;
    b4DType = other.b4DType;
    bCurSchemeWidget = other.bCurSchemeWidget;
    nSchemePageIndex = other.nSchemePageIndex;
    strCNC3DSchemePageId = other.strCNC3DSchemePageId;
    emSchemeType = other.emSchemeType;
    strSchemeName = other.strSchemeName;
    vecClamDiameter = other.vecClamDiameter;
    lstClamDiameter = other.lstClamDiameter;
    emCurMachiningAngle = other.emCurMachiningAngle;
    emOriginPoint = other.emOriginPoint;
    arrPrjImage = other.arrPrjImage;
    stStockInfo = other.stStockInfo;
    stModelAutoProcess = other.stModelAutoProcess;
    stModelInfo = other.stModelInfo;
    em3DBasePosition = other.em3DBasePosition;
    em4DBasePosition = other.em4DBasePosition;
    dClampLength = other.dClampLength;
    bEnableTailTop = other.bEnableTailTop;
    SchemeInfo2DCNC = other.SchemeInfo2DCNC;
    SchemeInfo2DLaser = other.SchemeInfo2DLaser;
    SchemeInfo3DRelief = other.SchemeInfo3DRelief;
    SchemeInfo4DRelief = other.SchemeInfo4DRelief;
    SchemeInfo3DCNC = other.SchemeInfo3DCNC;
    SchemeInfoPCB = other.SchemeInfoPCB;
    bShow3DModels = other.bShow3DModels;
    nGraphihcessMaxNum = other.nGraphihcessMaxNum;
    nToolPathesMaxNum = other.nToolPathesMaxNum;
    bEnableArcFit = other.bEnableArcFit;
}

// Must run on empty containers, because inserting over an existing key would drop the old pointer
// without deleting it. Layers use the Graphics copy constructor, and null layers keep their place
// in the list.
void ProjectInfo::copyOwned(const ProjectInfo& other)
{
    for (auto it = other.lstCoordinate.cbegin(); it != other.lstCoordinate.cend(); ++it)
        lstCoordinate.insert(it.key(), copyOf(it.value()));
    for (const Graphics* layer : other.lst3DModels)
        lst3DModels.append(layer ? new Graphics(*layer) : nullptr);
}

// Affects every project's next toJson, not a single record. Passing an empty source returns to the
// system date.
void ProjectInfo::setDateSource(DateSource source)
{
    dateSource() = std::move(source);
}

// Not const, because it stamps nSaveDate with the current day: after the call the record itself
// carries the new date, too.
QJsonObject ProjectInfo::toJson()
{
    const QDate date = today();
    // Packs the date into one decimal number that still sorts by day: 7 March 2024 becomes 2024 *
    // 10000 + 3 * 100 + 7 = 20240307.
    nSaveDate = date.year() * 10000 + date.month() * 100 + date.day();

    QJsonObject o;
    o.insert(QStringLiteral("strProjectName"), strProjectName);
    o.insert(QStringLiteral("nSaveDate"), nSaveDate);
    o.insert(QStringLiteral("emUnit"), emUnit);
    o.insert(QStringLiteral("machine"), machine.toJson());
    o.insert(QStringLiteral("emMachineType"), emMachineType);
    o.insert(QStringLiteral("b4DType"), b4DType);
    o.insert(QStringLiteral("bCurSchemeWidget"), bCurSchemeWidget);
    o.insert(QStringLiteral("nSchemePageIndex"), nSchemePageIndex);
    o.insert(QStringLiteral("strCNC3DSchemePageId"), strCNC3DSchemePageId);
    o.insert(QStringLiteral("emSchemeType"), static_cast<int>(emSchemeType));
    o.insert(QStringLiteral("strSchemeName"), strSchemeName);

    QJsonArray clamps;
    for (int clamp : vecClamDiameter)
        clamps.append(clamp);
    o.insert(QStringLiteral("vecClamDiameter"), clamps);
    o.insert(QStringLiteral("lstClamDiameter"), fromDoubleList(lstClamDiameter));

    o.insert(QStringLiteral("emCurMachiningAngle"), emCurMachiningAngle);
    o.insert(QStringLiteral("emOriginPoint"), emOriginPoint);
    // An empty image is written as JSON null. Base64 yields only ASCII characters, so the Latin-1
    // conversion loses nothing.
    o[QStringLiteral("arrPrjImage")] =
        arrPrjImage.isEmpty() ? QJsonValue()
                              : QJsonValue(QString::fromLatin1(arrPrjImage.toBase64()));
    o.insert(QStringLiteral("stStockInfo"), stStockInfo.toJson());
    o.insert(QStringLiteral("stModelAutoProcess"), stModelAutoProcess.toJson());
    o.insert(QStringLiteral("stModelInfo"), stModelInfo.toJson());
    o.insert(QStringLiteral("em3DBasePosition"), em3DBasePosition);
    o.insert(QStringLiteral("em4DBasePosition"), em4DBasePosition);
    o.insert(QStringLiteral("dClampLength"), dClampLength);
    o.insert(QStringLiteral("bEnableTailTop"), bEnableTailTop);

    // Only the record of the project's own mode carries content.
    QJsonObject schemes;
    // The five keys are always present, empty unless the switch below fills them. "SchemeInfoPCB"
    // is not among them and appears only when there is something to write, which readSchemes tests
    // for in custom projects.
    for (const char* key : kSchemeKeys)
        schemes[key] = QJsonObject();
    switch (emSchemeType) {
    case SchemeType::CNC2D:
        schemes.insert(QStringLiteral("SchemeInfo2DCNC"), SchemeInfo2DCNC.toJson());
        break;
    case SchemeType::Laser:
        schemes.insert(QStringLiteral("SchemeInfo2DLaser"), SchemeInfo2DLaser.toJson());
        break;
    case SchemeType::Relief3D:
        schemes.insert(QStringLiteral("SchemeInfo3DRelief"), SchemeInfo3DRelief.toJson());
        break;
    case SchemeType::Relief4D:
        schemes.insert(QStringLiteral("SchemeInfo4DRelief"), SchemeInfo4DRelief.toJson());
        break;
    case SchemeType::CNC3D:
        schemes.insert(QStringLiteral("SchemeInfo3DCNC"), SchemeInfo3DCNC.toJson());
        break;
    case SchemeType::PCB:
        schemes.insert(QStringLiteral("SchemeInfoPCB"), SchemeInfoPCB.toJson());
        break;
    case SchemeType::Custom3D:
    case SchemeType::Custom4D:
        // A guided project that its toolpath run turned custom still holds
        // the cards it was made from: every record with content is kept,
        // as the PCB part of a board project is.
        writeHeldSchemes(schemes);
        break;
    default:
        break;
    }
    o.insert(QStringLiteral("SchemeInfo"), schemes);

    QJsonObject coordinates;
    // JSON member names are text, so the integer key is written in decimal and parsed back in
    // fromJson. A null system becomes an empty object to keep its key.
    for (auto it = lstCoordinate.cbegin(); it != lstCoordinate.cend(); ++it)
        coordinates[QString::number(it.key())] = it.value() ? it.value()->toJson() : QJsonObject();
    o.insert(QStringLiteral("lstCoordinate"), coordinates);

    QJsonArray layers;
    // A null layer is written as an empty object, so the layers after it keep their positions. On
    // reading, each element becomes a Graphics object, this one included.
    for (const Graphics* layer : lst3DModels)
        layers.append(layer ? layer->toJson() : QJsonObject());
    o.insert(QStringLiteral("lst3DModels"), layers);

    o.insert(QStringLiteral("bShow3DModels"), bShow3DModels);
    o.insert(QStringLiteral("nGraphihcessMaxNum"), nGraphihcessMaxNum);
    o.insert(QStringLiteral("nToolPathesMaxNum"), nToolPathesMaxNum);
    o.insert(QStringLiteral("bEnableArcFit"), bEnableArcFit);
    return o;
}

// Replaces the content of an existing record rather than merging into it, except that readSchemes
// may leave the scheme records alone for a mode it does not handle.
void ProjectInfo::fromJson(const QJsonObject& o)
{
    strProjectName = toText(o[QStringLiteral("strProjectName")]);
    nSaveDate = toInt32(o[QStringLiteral("nSaveDate")]);
    emUnit = toInt32(o[QStringLiteral("emUnit")]);
    machine.fromJson(toObject(o[QStringLiteral("machine")]));
    emMachineType = toInt32(o[QStringLiteral("emMachineType")]);
    b4DType = toBool(o[QStringLiteral("b4DType")]);
    bCurSchemeWidget = toBool(o[QStringLiteral("bCurSchemeWidget")]);
    nSchemePageIndex = toInt32(o[QStringLiteral("nSchemePageIndex")]);
    strCNC3DSchemePageId = toText(o[QStringLiteral("strCNC3DSchemePageId")]);
    // The cast accepts any integer, so a file can yield a value outside the named modes;
    // readSchemes has to cope with that.
    emSchemeType = static_cast<SchemeType>(toInt32(o[QStringLiteral("emSchemeType")]));
    strSchemeName = toText(o[QStringLiteral("strSchemeName")]);

    vecClamDiameter.clear();
    for (const QJsonValue element : toArray(o[QStringLiteral("vecClamDiameter")]))
        vecClamDiameter.append(toInt32(element));
    lstClamDiameter = toDoubleList(o[QStringLiteral("lstClamDiameter")]);

    emCurMachiningAngle = toInt32(o[QStringLiteral("emCurMachiningAngle")]);
    emOriginPoint = toInt32(o[QStringLiteral("emOriginPoint")]);
    arrPrjImage = QByteArray::fromBase64(toText(o[QStringLiteral("arrPrjImage")]).toUtf8());

    stStockInfo.fromJson(toObject(o[QStringLiteral("stStockInfo")]));
    stModelAutoProcess.fromJson(toObject(o[QStringLiteral("stModelAutoProcess")]));
    stModelInfo.fromJson(toObject(o[QStringLiteral("stModelInfo")]));

    em3DBasePosition = toInt32(o[QStringLiteral("em3DBasePosition")]);
    em4DBasePosition = toInt32(o[QStringLiteral("em4DBasePosition")]);
    dClampLength = toDouble(o[QStringLiteral("dClampLength")]);
    bEnableTailTop = toBool(o[QStringLiteral("bEnableTailTop")]);

    // Depends on emSchemeType having been read above; called earlier, it would choose the records
    // by the mode of the previous project.
    readSchemes(toObject(o[QStringLiteral("SchemeInfo")]));

    // The record owns what it drops: nobody else deletes the old objects.
    deleteOwned();
    // The containers are empty from here on, so the loops below only have to deal with duplicates
    // within the file itself.
    const QJsonObject coordinates = toObject(o[QStringLiteral("lstCoordinate")]);
    for (auto it = coordinates.begin(); it != coordinates.end(); ++it) {
        const int key = it.key().toInt(); // not a decimal number: 0
        auto* system = new Coordinates;
        system->fromJson(toObject(it.value()));
        // A later member with the same key replaces the earlier one.
        delete lstCoordinate.value(key, nullptr);
        lstCoordinate.insert(key, system);
    }
    for (const QJsonValue element : toArray(o[QStringLiteral("lst3DModels")])) {
        auto* layer = new Graphics;
        layer->fromJson(toObject(element));
        lst3DModels.append(layer);
    }

    bShow3DModels = toBool(o[QStringLiteral("bShow3DModels")]);
    nGraphihcessMaxNum = toInt32(o[QStringLiteral("nGraphihcessMaxNum")]);
    nToolPathesMaxNum = toInt32(o[QStringLiteral("nToolPathesMaxNum")]);
    bEnableArcFit = toBool(o[QStringLiteral("bEnableArcFit")]);
}

// Used for custom modes only. Adds to the object prepared by toJson, where the five keys already
// hold empty objects, so a record that is not kept simply stays empty there.
void ProjectInfo::writeHeldSchemes(QJsonObject& schemes) const
{
    // A record is kept when it differs from the record of a fresh project.
    const auto keep = [&schemes](const char* key, const QJsonObject& held,
                                 const QJsonObject& fresh) {
        // Comparing the JSON forms means that only differences which would be saved count. A card
        // that was edited and set back to its initial values is treated as unused.
        if (held != fresh)
            schemes[key] = held;
    };
    // The leading :: names the type; inside this class the bare name means the member of the same
    // name.
    keep("SchemeInfo2DCNC", SchemeInfo2DCNC.toJson(), ::SchemeInfo2DCNC().toJson());
    keep("SchemeInfo2DLaser", SchemeInfo2DLaser.toJson(), ::SchemeInfo2DLaser().toJson());
    keep("SchemeInfo3DRelief", SchemeInfo3DRelief.toJson(), ::SchemeInfo3DRelief().toJson());
    keep("SchemeInfo4DRelief", SchemeInfo4DRelief.toJson(), ::SchemeInfo4DRelief().toJson());
    keep("SchemeInfo3DCNC", SchemeInfo3DCNC.toJson(), ::SchemeInfo3DCNC().toJson());
    // The board record is judged by its own fields instead of a fresh copy: one source, or the
    // read-only flag, is enough to keep it.
    if (!SchemeInfoPCB.sources.isEmpty() || SchemeInfoPCB.bReadOnly)
        schemes.insert(QStringLiteral("SchemeInfoPCB"), SchemeInfoPCB.toJson());
}

// Decides by emSchemeType which records are reset and which are filled. Custom modes may fill all
// six, and a guided mode fills just its own.
void ProjectInfo::readSchemes(const QJsonObject& schemes)
{
    // Reset before any branch, so board data of a previously loaded project does not survive in
    // any mode, including those that return early below.
    SchemeInfoPCB = ::SchemeInfoPCB();
    const bool custom =
        emSchemeType == SchemeType::Custom3D || emSchemeType == SchemeType::Custom4D;
    if (custom && schemes.contains("SchemeInfoPCB"))
        SchemeInfoPCB.fromJson(toObject(schemes[QStringLiteral("SchemeInfoPCB")]));
    if (custom) {
        // The records a custom project kept of its guided origin; the
        // others start anew.
        SchemeInfo2DCNC = ::SchemeInfo2DCNC();
        SchemeInfo2DLaser = ::SchemeInfo2DLaser();
        SchemeInfo3DRelief = ::SchemeInfo3DRelief();
        SchemeInfo4DRelief = ::SchemeInfo4DRelief();
        SchemeInfo3DCNC = ::SchemeInfo3DCNC();
        // Each record is reset before it is read, so nothing from the project loaded before can
        // remain in a field that its fromJson might not touch.
        SchemeInfo2DCNC.fromJson(toObject(schemes[QStringLiteral("SchemeInfo2DCNC")]));
        SchemeInfo2DLaser.fromJson(toObject(schemes[QStringLiteral("SchemeInfo2DLaser")]));
        SchemeInfo3DRelief.fromJson(toObject(schemes[QStringLiteral("SchemeInfo3DRelief")]));
        SchemeInfo4DRelief.fromJson(toObject(schemes[QStringLiteral("SchemeInfo4DRelief")]));
        SchemeInfo3DCNC.fromJson(toObject(schemes[QStringLiteral("SchemeInfo3DCNC")]));
        return;
    }
    // A range test on the enumerators: it holds only while the guided modes lie between CNC2D and
    // PCB in SchemeType. A guided mode added outside that range would leave here with its record
    // unread.
    const bool knownMode = emSchemeType >= SchemeType::CNC2D && emSchemeType <= SchemeType::PCB;
    if (!knownMode)
        return; // other modes keep the five records as they were

    // Start every record anew, then fill the one of the project's mode.
    SchemeInfo2DCNC = ::SchemeInfo2DCNC();
    SchemeInfo2DLaser = ::SchemeInfo2DLaser();
    SchemeInfo3DRelief = ::SchemeInfo3DRelief();
    SchemeInfo4DRelief = ::SchemeInfo4DRelief();
    SchemeInfo3DCNC = ::SchemeInfo3DCNC();
    switch (emSchemeType) {
    case SchemeType::CNC2D:
        SchemeInfo2DCNC.fromJson(toObject(schemes[QStringLiteral("SchemeInfo2DCNC")]));
        break;
    case SchemeType::Laser:
        SchemeInfo2DLaser.fromJson(toObject(schemes[QStringLiteral("SchemeInfo2DLaser")]));
        break;
    case SchemeType::Relief3D:
        SchemeInfo3DRelief.fromJson(toObject(schemes[QStringLiteral("SchemeInfo3DRelief")]));
        break;
    case SchemeType::Relief4D:
        SchemeInfo4DRelief.fromJson(toObject(schemes[QStringLiteral("SchemeInfo4DRelief")]));
        break;
    case SchemeType::CNC3D:
        SchemeInfo3DCNC.fromJson(toObject(schemes[QStringLiteral("SchemeInfo3DCNC")]));
        break;
    case SchemeType::PCB:
        // The board record was already reset at the top. The five other records stay fresh in this
        // mode.
        SchemeInfoPCB.fromJson(toObject(schemes[QStringLiteral("SchemeInfoPCB")]));
        break;
    default:
        break;
    }
}
