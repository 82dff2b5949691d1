// Any bytes as the head of a PCB layer file and as a whole file that gave
// no geometry: the content evidence of the text scans, the empty-source
// test, and the classification of a file of one of the layer suffixes
// holding them.
//
// Input: one byte choosing the suffix, then the file text.
//
// Invariants: every answer is a listed value; a drill or outline type
// always comes with the shared side; the scans read no further than the
// head they are given (the same head with more bytes behind the limit
// gives the same evidence); a text of white space only is never an empty
// layer; classifying a file agrees with the evidence where no name or
// suffix speaks.
#include "tests/fuzz/FuzzSupport.h"

#include "pcb/services/source/PCBLayerTextScan.h"
#include "pcb/services/source/PCBSourceService.h"

#include <QDir>
#include <QFile>

#include <array>

namespace {

bool listed(PCBSourceSide side)
{
    return static_cast<int>(side) >= 0 && static_cast<int>(side) <= 3;
}

bool listed(PCBLayerType type)
{
    return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 7;
}

bool sharedWhenMechanical(PCBSourceSide side, PCBLayerType type)
{
    return (type != PCBLayerType::Drill && type != PCBLayerType::Outline) ||
           side == PCBSourceSide::SharedMechanical;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::array<const char*, 6> suffixes{"gbr", "txt", "drl", "gtl", "gko", "pho"};
    fuzz::Input input(data, size);
    const char* suffix = suffixes[input.byte() % suffixes.size()];
    const std::string rest = input.rest();
    const QByteArray text(rest.data(), static_cast<int>(rest.size()));

    for (const bool txt : {false, true}) {
        const PCBLayerTextScan::Evidence evidence = PCBLayerTextScan::contentEvidence(text, txt);
        fuzz::require(listed(evidence.side) && listed(evidence.layerType), "evidence not listed");
        fuzz::require(sharedWhenMechanical(evidence.side, evidence.layerType),
                      "a drill or outline not shared");
        if (text.size() <= PCBLayerTextScan::kHeadBytes) {
            QByteArray longer = text;
            longer.append(QByteArray(PCBLayerTextScan::kHeadBytes - text.size(), ' '));
            longer.append("%TF.FileFunction,Copper,L1,Top*%");
            const PCBLayerTextScan::Evidence same = PCBLayerTextScan::contentEvidence(longer, txt);
            fuzz::require(same.side == evidence.side && same.layerType == evidence.layerType,
                          "bytes past the head changed the evidence");
        }
    }
    const bool empty = PCBLayerTextScan::isEmptyValidSource(text, false);
    const bool emptyDrill = PCBLayerTextScan::isEmptyValidSource(text, true);
    if (text.trimmed().isEmpty())
        fuzz::require(!empty && !emptyDrill, "white space read as an empty layer");
    if (empty && !text.toUpper().contains("M48"))
        fuzz::require(!text.toUpper().contains("D01*") && !text.toUpper().contains("D03*"),
                      "a draw or flash read as an empty layer");

    // "x" names nothing and the suffix decides the rest.
    const QString path = QDir(fuzz::privateFolder()).filePath(QStringLiteral("x.") + suffix);
    QFile file(path);
    fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                      file.write(text) == text.size(),
                  "fixture file not written");
    file.close();
    const PCBSourceService::Classification found = PCBSourceService::classifyFile(path);
    fuzz::require(listed(found.side) && listed(found.layerType), "classification not listed");
    fuzz::require(sharedWhenMechanical(found.side, found.layerType),
                  "a classified drill or outline not shared");
    if (QByteArray(suffix) == "gbr" || QByteArray(suffix) == "txt") {
        QFile again(path);
        fuzz::require(again.open(QIODevice::ReadOnly | QIODevice::Text), "fixture not read");
        const PCBLayerTextScan::Evidence evidence = PCBLayerTextScan::contentEvidence(
            again.read(PCBLayerTextScan::kHeadBytes), QByteArray(suffix) == "txt");
        fuzz::require(found.side == evidence.side && found.layerType == evidence.layerType &&
                          !found.conflicting,
                      "classification without suffix or name evidence differs from the content");
    }
    return 0;
}
