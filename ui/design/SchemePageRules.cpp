/*
 * Stateless lookups that turn a page, an operation kind or a machining mode into what the Design
 * page does with it. Apart from the fixed set-up id, each one has a fallback, so an enum value
 * added later takes the fallback until it gets a case.
 */
#include "ui/design/SchemePageRules.h"

#include "ui/schemes/SchemeStepWidget.h"

namespace SchemePageRules {

QString setupPageId()
{
    return QStringLiteral("setup");
}

QString cnc3DPageId(const QWidget* page)
{
    const auto* step = qobject_cast<const SchemeStepWidget*>(page);
    // qobject_cast also accepts null, so no page and a page of another class both end as the empty
    // id.
    if (!step)
        return QString();
    struct PageId
    {
        PathType type;
        bool secondStage;
        const char* id;
    };
    // The first match wins.
    static const PageId ids[] = {
        {PathType::Thread3D, false, "thread3d"},       {PathType::Drill3D, false, "drill3d"},
        {PathType::Pocket3D, false, "pocket3d_rough"}, {PathType::Pocket3D, true, "pocket3d_fine"},
        {PathType::Contour3D, false, "contour3d"},
    };
    // The two Pocket3D rows differ only in their stage flag, which alone separates rough from
    // fine.
    for (const PageId& entry : ids)
        if (step->matchesSchemePage(entry.type, entry.secondStage))
            return QString::fromLatin1(entry.id);
    return QString();
}

bool pageTypeAllowsObjectList(PathType type, SchemeType scheme)
{
    switch (type) {
    case PathType::Pocket3D:
    case PathType::Drill3D:
    case PathType::Thread3D:
    case PathType::Chamfer3D:
        return false;
    // The one kind whose answer depends on the project: Contour3D gives true under Relief3D and
    // false under CNC3D.
    case PathType::Contour3D:
        return scheme == SchemeType::Relief3D;
    default:
        return true;
    }
}

DragFileType dropFilterFor(ModeSelectorType mode)
{
    switch (mode) {
    case ModeSelectorType::Mode2DVector:
    case ModeSelectorType::ModeLaser:
        return ImageVector;
    case ModeSelectorType::Mode3DModel:
        return Step;
    case ModeSelectorType::ModePCB:
        return Pcb;
    case ModeSelectorType::Mode3AxisRelief:
    case ModeSelectorType::Mode4AxisRotary:
        return Cad;
    default:
        return AllFiles;
    }
}

SchemeType customModeFor(SchemeType scheme)
{
    switch (scheme) {
    case SchemeType::Relief4D:
        return SchemeType::Custom4D;
    case SchemeType::CNC2D:
    case SchemeType::Laser:
    case SchemeType::Relief3D:
    case SchemeType::CNC3D:
    case SchemeType::PCB:
        return SchemeType::Custom3D;
    // Returning the input makes a repeated call change nothing: Relief4D gives Custom4D, which
    // gives Custom4D again.
    default:
        return scheme;
    }
}

} // namespace SchemePageRules
