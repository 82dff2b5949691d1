#include "library/ui/CutterToolInfo.h"

#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "model/ToolType.h"

#include <QCoreApplication>

namespace CutterToolInfo {

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

QString pictureStyleSheet(int toolType)
{
    static const char* const pictures[] = {
        "cutter_qiutou.png",        "cutter_pingdi.png",         "cutter_v.png",
        "cutter_pingdijiandao.png", "cutter_yuanjiaopingdi.png", "cutter_drill.png",
        "cutter_screw.png",         "TaperedBallNose.png",
    };
    if (toolType < 0 || toolType > 7)
        return QString();
    return QStringLiteral("image:url(:/images/CutterImg/%1);")
        .arg(QLatin1String(pictures[toolType]));
}

QList<Row> rows(const Tool& tool)
{
    QList<Row> out = {
        {QT_TRANSLATE_NOOP("CutterLibWgt", "Name"), tool.getToolName()},
        {QT_TRANSLATE_NOOP("CutterLibWgt", "Number"), QString::number(tool.getToolNumber())},
        {QT_TRANSLATE_NOOP("CutterLibWgt", "Type"),
         CutterLibraryStore::toolTypeId(QString::number(tool.getToolType()))},
        {QT_TRANSLATE_NOOP("CutterLibWgt", "Handle Diameter(DS)"),
         number(tool.getHandleDiameter())},
        {QT_TRANSLATE_NOOP("CutterLibWgt", "Shoulder Length(LS)"),
         number(tool.getShoulderLength())},
        {QT_TRANSLATE_NOOP("CutterLibWgt", "Flute Length(LC)"), number(tool.getFluteLength())},
        {QT_TRANSLATE_NOOP("CutterLibWgt", "Diameter(DC)"), number(tool.getDiameter())},
    };
    switch (toolTypeOf(tool.getToolType())) {
    case ToolType::VBit:
        out.append({QT_TRANSLATE_NOOP("CutterLibWgt", "Angle(TI)"), number(tool.getAngle())});
        break;
    case ToolType::Engraving:
        out.append(
            {QT_TRANSLATE_NOOP("CutterLibWgt", "Tip Diameter(D1)"), number(tool.getTipDiameter())});
        out.append(
            {QT_TRANSLATE_NOOP("CutterLibWgt", "Half Angle(AN)"), number(tool.getHalfAngle())});
        break;
    case ToolType::BullNose:
    case ToolType::TaperedBallNose:
        out.append({QT_TRANSLATE_NOOP("CutterLibWgt", "Corner Radius(CR)"),
                    number(tool.getCornerRadius())});
        break;
    case ToolType::Drill:
        out.append(
            {QT_TRANSLATE_NOOP("CutterLibWgt", "Half Angle(AN)"), number(tool.getHalfAngle())});
        break;
    case ToolType::Thread:
        out.append({QT_TRANSLATE_NOOP("CutterLibWgt", "Thread threadSpecification(TH)"),
                    number(tool.getThreadSpecification())});
        out.append({QT_TRANSLATE_NOOP("CutterLibWgt", "Pitch(PI)"), number(tool.getPitch())});
        out.append(
            {QT_TRANSLATE_NOOP("CutterLibWgt", "Thread Angle(TA)"), number(tool.getThreadAngle())});
        out.append(
            {QT_TRANSLATE_NOOP("CutterLibWgt", "Drill Diameter"), number(tool.getDrillDiameter())});
        break;
    default:
        break;
    }
    return out;
}

} // namespace CutterToolInfo
