/*
 * Builds the translated texts about scheme operations: a kind's name, a failure message and a
 * nothing-to-do hint. The functions hold no state and look translations up at each call, so a text
 * follows the translator installed at that moment.
 */
#include "ui/design/SchemeToolpathTexts.h"

#include <QObject>

QString schemePathTypeDisplayName(PathType type)
{
    switch (type) {
    case PathType::Pocket2D:
        return QObject::tr("2D Pocket");
    case PathType::Contour2D:
        return QObject::tr("2D Contour");
    case PathType::Drill2D:
        return QObject::tr("2D Drilling");
    case PathType::LaserImage:
        return QObject::tr("Laser Image");
    case PathType::LaserVector:
        return QObject::tr("Laser Vector");
    case PathType::VCarve:
        // Shares the fallback's text, so the name alone does not tell this kind from an unlisted
        // one.
        return QObject::tr("Toolpath");
    case PathType::Relief3D:
        return QObject::tr("3D Relief");
    case PathType::Pocket3D:
        return QObject::tr("3D Pocket");
    case PathType::Contour3D:
        return QObject::tr("3D Contour");
    case PathType::Thread2D:
        return QObject::tr("2D Thread");
    case PathType::Drill3D:
        return QObject::tr("3D Drilling");
    case PathType::RotationRelief:
        return QObject::tr("Rotary Carving");
    case PathType::Thread3D:
        return QObject::tr("3D Thread");
    case PathType::Chamfer2D:
        return QObject::tr("2D Chamfer");
    case PathType::Chamfer3D:
        return QObject::tr("3D Chamfer");
    case PathType::Rotation4D:
        return QObject::tr("4Axis");
    default:
        return QObject::tr("Toolpath");
    }
}

QString schemeToolpathFailureMessage(int index, int total, const QString& name)
{
    // Checked before the numbered text is built, since an item without a name or a position would
    // leave gaps in it.
    if (index < 0 || total <= 0 || name.isEmpty())
        return QObject::tr("Generate Toolpath Failed!");
    // The index counts from 0 and the text from 1: index 1 of total 3 reads "item 2/3". The name
    // goes in last, so a "%1" inside it is not taken for a placeholder.
    return QObject::tr("Toolpath generation failed at item %1/%2 (%3).\nPlease check the tool, "
                       "selected objects, and parameters for this step, then try again.")
        .arg(index + 1)
        .arg(total)
        .arg(name);
}

QString schemeNothingToGenerateMessage(const QString& addButton)
{
    // The reason is translated apart from the advice and joined by a space outside both, so
    // neither translation has to carry the space.
    const QString why =
        QObject::tr("No toolpath has been set up: no page holds a card with chosen objects.");
    if (addButton.isEmpty())
        return why + QLatin1Char(' ') +
               QObject::tr("Press Next, add a card on a page, choose its objects, then press "
                           "Generate Path.");
    return why + QLatin1Char(' ') +
           QObject::tr("Press %1 on this page (or add a card on another), choose its objects, "
                       "then press Generate Path.")
               .arg(addButton);
}
