/*
 * Turns the setup part of a ProjectInfo into a small JSON file and back, with the project's scheme
 * type alone choosing the file. Saving builds the whole JSON tree in memory and then writes it
 * through SafeFileWrite. Loading checks ids and the machine index against the MaterialDataCtrl
 * catalog and numbers against their ranges, and skips those that do not fit. Both directions need
 * emSchemeType to be set beforehand, and both begin by deleting the single file of the older
 * layout. The manager holds no data of its own, so a load reads the disk afresh.
 */
#include "project/ProjectDefaultConfigManager.h"

#include "geometry/SafeFileWrite.h"
#include "library/MaterialDataCtrl.h"
#include "model/DefaultParamFiles.h"
#include "model/JsonFields.h"
#include "project/ProjectInfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

const char* const kFolder = "config/ProjectDefault";
const char* const kOlderReleaseFile = "config/project_default_config.json";
// Stands in the spec id field when a material object is chosen without a catalog spec.
// applyMaterial both recognises and writes it, so it must stay equal to the id in files already
// saved.
const char* const kOtherSpecId = "other_id";

// Collet size codes and their diameters in millimetres.
const double kColletDiameters[] = {3.0, 3.175, 4.0, 6.0, 6.35};

// The names are the only link between a mode and its saved file: renaming one leaves the existing
// file unread. A null result becomes an empty path in configFilePath, which makes saving and
// loading return false.
const char* fileNameFor(SchemeType scheme)
{
    switch (scheme) {
    case SchemeType::CNC2D:
        return "default_2d_cnc.json";
    case SchemeType::Laser:
        return "default_2d_laser.json";
    case SchemeType::Relief3D:
        return "default_3d_relief.json";
    case SchemeType::Relief4D:
        return "default_4axis_relief.json";
    case SchemeType::CNC3D:
        return "default_3d_cnc.json";
    case SchemeType::PCB:
        return "default_pcb.json";
    case SchemeType::Custom3D:
        return "default_custom_3d.json";
    case SchemeType::Custom4D:
        return "default_custom_4d.json";
    default:
        return nullptr;
    }
}

// The old content is dropped, not carried over into the per-mode files. The isFile test makes this
// a no-op once the file is gone and keeps it away from a folder of that name.
void deleteOlderReleaseFile()
{
    const QString path = DefaultParamFiles::appDataDir() + "/" + kOlderReleaseFile;
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

// The file's JSON object, or false: silently for a missing file, with a
// warning when it cannot be opened or holds no JSON object.
bool readConfigFile(const QString& path, QJsonObject& object)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Open project default config failed:" << file.errorString();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "Parse project default config failed:" << error.errorString();
        return false;
    }
    // The caller's object is assigned only here, after every check, so a failed read leaves it as
    // it was. saveFromProjectInfo ignores the result and relies on that to go on with an empty
    // object.
    object = document.object();
    return true;
}

QJsonObject boxSize(const StockInfo& stock)
{
    return QJsonObject{{"length", stock.length}, {"width", stock.width}, {"height", stock.height}};
}

// A size value is taken only when it is a positive JSON number.
bool positiveNumber(const QJsonObject& size, const char* key, double& value)
{
    // Text such as "12", a missing key, zero and negative numbers all fail here and leave the
    // caller's value untouched, so a damaged size entry keeps the dimension the stock already has.
    const QJsonValue entry = size[key];
    if (!entry.isDouble() || !(entry.toDouble() > 0.0))
        return false;
    value = entry.toDouble();
    return true;
}

// With duplicates the first in list order wins. The result points into the list itself, so it is
// valid only while that list lives and is not changed; applyMaterial therefore copies the records
// into the stock at once.
template <class Record, class Match>
const Record* findFirst(const QList<Record>& list, const Match& match)
{
    for (const Record& record : list)
        if (match(record))
            return &record;
    return nullptr;
}

// Tries the most precise id first and falls back step by step: spec, then material object, then
// material info. The stock is written only after a step has found every record it needs, so the
// three parts never come from a half-resolved chain. When no step succeeds the stock keeps its
// material.
void applyMaterial(const QJsonObject& material, StockInfo& stock)
{
    MaterialDataCtrl& catalog = *MaterialDataCtrl::getInstance();
    const QString infoId = JsonFields::toText(material[QStringLiteral("materialInfoId")]);
    const QString objId = JsonFields::toText(material[QStringLiteral("materialObjId")]);
    const QString specId = JsonFields::toText(material[QStringLiteral("materialSpecId")]);
    // An empty id counts as "not given" and must not match a catalog record whose own id happens
    // to be empty.
    const auto objectWithId = [&](const QString& id) {
        return id.isEmpty() ? nullptr
                            : findFirst(catalog.getLstMaterialObj(),
                                        [&](const MaterialObj& o) { return o.materialId == id; });
    };
    const auto infoWithId = [&](const QString& id) {
        return id.isEmpty() ? nullptr
                            : findFirst(catalog.getLstMaterial(),
                                        [&](const MaterialInfo& i) { return i.id == id; });
    };

    // Parents are followed through the catalog's own links, not through the object and info ids in
    // the file. A spec that has since moved to another object thus brings its present parents
    // along.
    if (!specId.isEmpty() && specId != kOtherSpecId) {
        const MaterialSpec* spec =
            findFirst(catalog.getLstMaterialSpec(),
                      [&](const MaterialSpec& s) { return s.materialSpecId == specId; });
        const MaterialObj* object = spec ? objectWithId(spec->materialObjId) : nullptr;
        const MaterialInfo* info = object ? infoWithId(object->materialInfoId) : nullptr;
        if (info) {
            stock.materialspec = *spec;
            stock.materialobj = *object;
            stock.material = *info;
            return;
        }
    }
    // Example: a file names a spec that has left the catalog and an object that is still there.
    // The object and its info are applied, and the spec becomes a blank record marked with the
    // "other" id.
    if (const MaterialObj* object = objectWithId(objId)) {
        if (const MaterialInfo* info = infoWithId(object->materialInfoId)) {
            stock.materialobj = *object;
            stock.material = *info;
            stock.materialspec = MaterialSpec();
            stock.materialspec.materialSpecId = kOtherSpecId;
            stock.materialspec.materialName = "other";
            return;
        }
    }
    // Only the general material is known at this point, so the object and spec are blanked;
    // keeping the old ones would pair them with a foreign material.
    if (const MaterialInfo* info = infoWithId(infoId)) {
        stock.material = *info;
        stock.materialobj = MaterialObj();
        stock.materialspec = MaterialSpec();
    }
}

// The shape has to be settled before the size, because in a four-axis file it selects which of the
// two nested size objects is read. Other modes keep their size flat and are forced to Square.
void applyShapeAndSize(const QJsonObject& workblank, bool fourAxis, StockInfo& stock)
{
    QJsonObject size = JsonFields::toObject(workblank[QStringLiteral("size")]);
    if (fourAxis) {
        const QJsonValue shape = workblank[QStringLiteral("stockShape")];
        // Only the number 0 means a round bar; a missing, textual or other value gives Square.
        // This mirrors the 1 and 0 written by saveFromProjectInfo.
        stock.StockShape = (shape.isDouble() && shape.toDouble() == 0.0) ? RoundBar : Square;
        size = JsonFields::toObject(size[stock.StockShape == Square ? "square" : "roundBar"]);
    } else {
        stock.StockShape = Square;
    }

    positiveNumber(size, "length", stock.length);
    if (stock.StockShape == Square) {
        positiveNumber(size, "width", stock.width);
        positiveNumber(size, "height", stock.height);
    } else if (positiveNumber(size, "diameter", stock.diameter)) {
        // A bar's width and height follow its diameter: 50 stored as diameter gives a 50 by 50
        // cross-section. Without a valid diameter all three keep their former values.
        stock.width = stock.diameter;
        stock.height = stock.diameter;
    }
}

} // namespace

ProjectDefaultConfigManager* ProjectDefaultConfigManager::getInstance()
{
    static ProjectDefaultConfigManager instance;
    return &instance;
}

QString ProjectDefaultConfigManager::configFilePath(SchemeType scheme) const
{
    const char* name = fileNameFor(scheme);
    if (!name)
        return QString();
    return DefaultParamFiles::appDataDir() + "/" + kFolder + "/" + name;
}

bool ProjectDefaultConfigManager::saveFromProjectInfo(const ProjectInfo& info) const
{
    deleteOlderReleaseFile();
    const QString path = configFilePath(info.emSchemeType);
    if (path.isEmpty())
        return false;
    const bool fourAxis = isFourAxisScheme(info.emSchemeType);

    // Only four-axis files hold data that this save must carry over, so the old file is read for
    // them alone. It has to be read before the new one is written to the same path.
    QJsonObject previous;
    if (fourAxis)
        readConfigFile(path, previous);

    QJsonArray collets;
    for (int code : info.vecClamDiameter)
        collets.append(code);

    const StockInfo& stock = info.stStockInfo;
    QJsonObject workblank;
    workblank[QStringLiteral("material")] =
        QJsonObject{{"materialInfoId", stock.material.id},
                    {"materialObjId", stock.materialobj.materialId},
                    {"materialSpecId", stock.materialspec.materialSpecId}};
    if (fourAxis) {
        const bool square = stock.StockShape != RoundBar;
        workblank.insert(QStringLiteral("stockShape"), square ? 1 : 0);
        // Starts from the saved size object and replaces just the entry of the current shape.
        // Saving a square block and later a round bar leaves both "square" and "roundBar" in the
        // file.
        QJsonObject size = JsonFields::toObject(
            JsonFields::toObject(previous[QStringLiteral("workblank")])["size"]);
        if (square)
            size.insert(QStringLiteral("square"), boxSize(stock));
        else
            size.insert(QStringLiteral("roundBar"),
                        QJsonObject{{"length", stock.length}, {"diameter", stock.diameter}});
        workblank.insert(QStringLiteral("size"), size);
    } else {
        workblank.insert(QStringLiteral("size"), boxSize(stock));
    }

    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("emSchemeType"), static_cast<int>(info.emSchemeType));
    // This number is used on loading as a position in the catalog's machine list, so its meaning
    // depends on the order of that list.
    root.insert(QStringLiteral("emMachineType"), info.emMachineType);
    root.insert(QStringLiteral("vecClamDiameter"), collets);
    root.insert(QStringLiteral("workblank"), workblank);

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        qWarning() << "Create project default config dir failed:" << folder;
        return false;
    }
    Utility::SafeFileWrite file(QFile::encodeName(path).toStdString());
    if (!file.open()) {
        qWarning() << "Open project default config for write failed:"
                   << QString::fromStdString(file.errorText());
        return false;
    }
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    // The commit is tried only when the write succeeded, because the test stops at the first
    // failure.
    if (!file.write(text.constData(), std::size_t(text.size())) || !file.commit())
        qWarning() << "Open project default config for write failed:"
                   << QString::fromStdString(file.errorText());
    return true;
}

// The parts are applied independently: an unusable machine entry does not stop the collets or the
// stock from being taken.
bool ProjectDefaultConfigManager::loadToProjectInfo(ProjectInfo& info) const
{
    deleteOlderReleaseFile();
    const QString path = configFilePath(info.emSchemeType);
    QJsonObject root;
    if (path.isEmpty() || !readConfigFile(path, root))
        return false;

    bool applied = false;
    if (root.contains("emMachineType")) {
        const QJsonValue value = root[QStringLiteral("emMachineType")];
        // A result of 0 from toInt32 is believed only when the stored number really is 0.
        // Otherwise a value that converts to 0 would silently select the first machine; here it
        // becomes -1 and is refused.
        const bool integral =
            value.isDouble() && (value.toDouble() == 0.0 || JsonFields::toInt32(value) != 0);
        const int index = integral ? JsonFields::toInt32(value) : -1;
        const QList<cam_MachineInfo>& machines = MaterialDataCtrl::getInstance()->getLstMachine();
        if (index >= 0 && index < machines.size()) {
            info.emMachineType = index;
            // The index and the machine record must change together, since the project stores
            // both.
            info.machine = machines.at(index);
            applied = true;
        }
    }

    const QJsonValue colletValue = root[QStringLiteral("vecClamDiameter")];
    if (colletValue.isArray()) {
        // Codes index kColletDiameters, hence the limit of 0 to 4. Example: [1, 4, 1, 9, "2"]
        // leaves 1 and 4, which give diameters 3.175 and 6.35.
        QVector<int> codes;
        for (const QJsonValue element : colletValue.toArray()) {
            if (!element.isDouble())
                continue;
            const int code = JsonFields::toInt32(element);
            if (code >= 0 && code <= 4 && !codes.contains(code))
                codes.append(code);
        }
        if (!codes.isEmpty()) {
            // Both lists are replaced as a pair, so entry n of one describes entry n of the other.
            // If no valid code remains, the project's collets stay.
            info.vecClamDiameter = codes;
            info.lstClamDiameter.clear();
            for (int code : codes)
                info.lstClamDiameter.append(kColletDiameters[code]);
            applied = true;
        }
    }

    const QJsonObject workblank = JsonFields::toObject(root[QStringLiteral("workblank")]);
    if (workblank.isEmpty())
        return applied;
    applyMaterial(JsonFields::toObject(workblank[QStringLiteral("material")]), info.stStockInfo);
    applyShapeAndSize(workblank, isFourAxisScheme(info.emSchemeType), info.stStockInfo);
    return true;
}
