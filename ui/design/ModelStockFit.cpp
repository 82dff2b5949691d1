#include "ui/design/ModelStockFit.h"

#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignArea.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QStringList>

#include <algorithm>

namespace ModelStockFit {

namespace {

constexpr float kAllowed = 0.01f;

QString millimetres(float value)
{
    return QString::number(static_cast<double>(value), 'f', 3);
}

} // namespace

QString outsideText(const glm::AABB& models, const glm::AABB& stock)
{
    if (models.isEmpty() || stock.isEmpty())
        return QString();
    const float below = stock.min.z - models.min.z;
    const float above = models.max.z - stock.max.z;
    const float sides = std::max({stock.min.x - models.min.x, models.max.x - stock.max.x,
                                  stock.min.y - models.min.y, models.max.y - stock.max.y});
    QStringList parts;
    if (below > kAllowed)
        parts << CutterPathDesignArea::tr("%1 mm below the stock's bottom face")
                     .arg(millimetres(below));
    if (above > kAllowed)
        parts << CutterPathDesignArea::tr("%1 mm above its top face").arg(millimetres(above));
    if (sides > kAllowed)
        parts << CutterPathDesignArea::tr("%1 mm beyond its sides").arg(millimetres(sides));
    if (parts.isEmpty())
        return QString();
    return CutterPathDesignArea::tr("The model does not fit its stock: it reaches %1.")
        .arg(parts.join(QStringLiteral(", ")));
}

bool confirmFits(QWidget* parent, Interaction& facade, const std::vector<std::string>& ids)
{
    if (ProjectManager::getInstance().getProjectInfo().b4DType)
        return true;
    const QString outside =
        outsideText(facade.getModelsAABBInCoord(ids), facade.getStockAABBInCoord());
    if (outside.isEmpty())
        return true;
    const QString text =
        outside + QStringLiteral("\n\n") +
        CutterPathDesignArea::tr(
            "Fit it in the set-up panel first: choose Top center, Center, Bottom center or "
            "Automatic scaling and press Apply. Generate the toolpath with the model as it "
            "lies?");
    return MyMessageBox::question(parent, CutterPathDesignArea::tr("Stock"), text,
                                  QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                  QMessageBox::No) == QMessageBox::Yes;
}

} // namespace ModelStockFit
