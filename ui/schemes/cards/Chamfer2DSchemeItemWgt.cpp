/*
 * Holds the inputs of one 2D chamfer and converts them to and from Chamfer2DSchemeItemInfo.
 * Editing a depth calls recommendationInputChanged in the base class, and requestRecommendation
 * packs the depths with the open project's material and clamp diameters for one recommender that
 * all these cards share. The side is saved with the card but never enters a request. The widgets
 * have to be built before values are loaded, because loading writes straight into them.
 */
#include "ui/schemes/cards/Chamfer2DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"

#include "project/ProjectManager.h"
#include "recommend/strategies/Chamfer2DRecommendParams.h"
#include "recommend/strategies/Chamfer2DToolStrategy.h"
#include "recommend/strategies/ToolFilter.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr double chamfer2DDefaultEndDepth = 3.0;

Chamfer2DSchemeItemWgt::Recommender& chamfer2DRecommender()
{
    // Created on the first call and shared by all the cards; returning a reference lets
    // setRecommender replace it in place.
    static Chamfer2DSchemeItemWgt::Recommender installed = &Chamfer2DToolStrategy::recommend;
    return installed;
}

} // namespace

Chamfer2DSchemeItemWgt::Chamfer2DSchemeItemWgt(const QString& title, const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const QList<Tool>& tools, Interaction* facade,
                                               QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent)
{
    setUpTwoDForm("Chamfer2DSchemeItemWgt", QSize(284, 300), QSize(minimumWidth(), 267));
    m_lstTools = tools;
    buildForm();
    initConnections();
    // Has to follow buildForm, since it writes to the depth fields and radio buttons. A new card
    // starts with the range 0 to 3, on the outside (position 0) and with an empty tool.
    setSchemeItemInfo(objCount, objIds, tools, 0.0, chamfer2DDefaultEndDepth, 0, Tool());
    setChooseType(CardObjects);
}

void Chamfer2DSchemeItemWgt::setRecommender(Recommender replacement)
{
    chamfer2DRecommender() =
        replacement ? std::move(replacement) : Recommender(&Chamfer2DToolStrategy::recommend);
}

void Chamfer2DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    QWidget* host = body();

    auto* depths = new QVBoxLayout();
    depths->setObjectName(QStringLiteral("verticalLayout_4"));
    depths->setSpacing(12);
    depths->setContentsMargins(-1, 0, -1, -1);
    startDepth = cardform::depthField(host, depths, "label_start_depth", tr("Start Depth"),
                                      "lineEdit_start_depth");
    endDepth = cardform::depthField(host, depths, "label_end_depth", tr("End Depth"),
                                    "lineEdit_end_depth");
    endDepth->setValue(chamfer2DDefaultEndDepth);
    column->addLayout(depths);

    const cardform::RadioPair sides = cardform::captionedRadios(
        host, column, "verticalLayout_3", "label_3", tr("Chamfer Direction"), "horizontalLayout",
        {"radioButton_in", tr("Inside")}, {"radioButton_out", tr("Outside")}, false);
    insideButton = sides.first;
    outsideButton = sides.second;
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(insideButton);
    group->addButton(outsideButton);

    addSingleToolSlot();
}

void Chamfer2DSchemeItemWgt::initConnections()
{
    // Only the depths are connected. The side is not part of the request, so switching it needs no
    // new recommendation.
    const auto depthChanged = [this] { recommendationInputChanged(); };
    connect(startDepth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this,
            depthChanged);
    connect(endDepth, QOverload<double>::of(&UnitDoubleSpinBox::valueChanged), this, depthChanged);
}

void Chamfer2DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const QList<Tool>& tools, double start, double end,
                                               int contourPosition, Tool tool)
{
    // The depth fields are already connected, so a setValue that changes a value reports a changed
    // input. Between the two calls the range is half loaded: going from 0–3 to 5–8 passes through
    // 5–3. Both writes therefore stay between beginLoading and finishLoading.
    beginLoading(objIds, objCount, tools);
    startDepth->setValue(start);
    endDepth->setValue(end);
    (contourPosition == 1 ? insideButton : outsideButton)->setChecked(true);
    finishLoading(tool);
}

void Chamfer2DSchemeItemWgt::setSchemeItemInfo(const Chamfer2DSchemeItemInfo& info)
{
    setSchemeItemInfo(info.nSelectObjCount, info.lstSelectMashID, info.lstTools, info.startDepth,
                      info.endDepth, info.contourPosition,
                      savedToolOf(info.toolSelected, info.lstTools));
}

Chamfer2DSchemeItemInfo Chamfer2DSchemeItemWgt::getSchemeItemInfo() const
{
    Chamfer2DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.startDepth = startDepth->getValue();
    info.endDepth = endDepth->getValue();
    // The group is exclusive, so one button is enough to tell the side. Loading treats any
    // position other than 1 as outside, so a loaded 2 is saved as 0.
    info.contourPosition = insideButton->isChecked() ? 1 : 0;
    info.toolSelected = toolSlot()->getCurrentTool();
    info.lstTools = persistedSlotTools();
    return info;
}

void Chamfer2DSchemeItemWgt::sltToolsChanged(QList<Tool> lstTools)
{
    // Stores the list only; the slot and the current recommendation are not touched here.
    m_lstTools = lstTools;
}

Chamfer2DRecommendParams Chamfer2DSchemeItemWgt::buildRecommendParams() const
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    Chamfer2DRecommendParams params;
    params.materialId = project.stStockInfo.materialobj.materialId;
    params.chuckDiameters = project.lstClamDiameter;
    params.machiningDepth =
        ToolFilter::machiningDepthFromRange(startDepth->getValue(), endDepth->getValue());
    return params;
}

ToolRecommendationResponse Chamfer2DSchemeItemWgt::requestRecommendation()
{
    // The recommender is looked up on each request, so a replacement also serves cards that
    // already exist, from their next request on.
    return chamfer2DRecommender()(buildRecommendParams());
}
