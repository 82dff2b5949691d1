/*
 * Keeps a 3D contour operation in step with the solids chosen on the card and recommends a cutter
 * for the contours generated from them. Choosing solids fills the operation's model list, and a
 * signal then has the contours generated, which are written back into the same operation and shown
 * as the card's objects. A recommendation needs both lists, so the slot is emptied while either is
 * missing. Requests pass through refreshToolsIfDirty, which holds them back during loading and
 * otherwise runs when forced or when the dirty flag is set. When the card is shown and its
 * contours have gone from the scene while the solids remain, they are generated again first.
 */
#include "ui/schemes/cards/Contour3DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"

#include "model/Contour3DPath.h"
#include "model/PathType.h"
#include "project/ProjectManager.h"
#include "recommend/Feature3DRecommendParams.h"
#include "recommend/strategies/Feature3DToolStrategy.h"
#include "recommend/ui/ToolRecommendationNotifier.h"
#include "recommend/ui/ToolSlotHelper.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/base/SchemeContourPreviewScene.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The choose type the operation gets whenever the card goes back to picking solids.
constexpr int contour3DSolidChooseType = Contour3DSchemeItemInfo::kWholeModelsChoice;

// One recommender for all cards of this class, set to the default rules on first use and replaced
// through the returned reference.
Contour3DSchemeItemWgt::Recommender& contour3DRecommender()
{
    static Contour3DSchemeItemWgt::Recommender installed = &Feature3DToolStrategy::recommendContour;
    return installed;
}

// A hidden depth row: label, field and its pick button.
UnitDoubleSpinBox* contour3DHiddenDepthRow(QWidget* host, QVBoxLayout* column, const char* rowName,
                                           const char* labelName, const QString& text,
                                           const char* fieldName, const char* buttonName)
{
    auto* label = new QLabel(text, host);
    label->setObjectName(QLatin1String(labelName));
    auto* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(rowName));
    auto* field = new UnitDoubleSpinBox(host);
    field->setObjectName(QLatin1String(fieldName));
    field->setFixedHeight(32);
    field->setDecimals(3);
    auto* pick = new QPushButton(host);
    pick->setObjectName(QLatin1String(buttonName));
    pick->setFixedSize(22, 22);
    pick->setIcon(QIcon(QStringLiteral(":/images/ToolPath/btnChoose0Obj.svg")));
    pick->setIconSize(QSize(16, 16));
    row->addWidget(field);
    row->addWidget(pick);
    column->addWidget(label);
    column->addLayout(row);
    // The row is hidden but still in use: showSwitches writes the depth into the field and
    // getSchemeItemInfo reads it back for the record.
    label->hide();
    field->hide();
    pick->hide();
    return field;
}

// A positive count wins over the number of ids, because one object may consist of several meshes.
// A count of 1 with 3 ids gives 1; a count of 0 with 3 ids gives 3.
int contour3DCountOrSize(int count, const std::vector<std::string>& ids)
{
    return count > 0 ? count : static_cast<int>(ids.size());
}

} // namespace

// The order matters: the apply writes into the form's widgets and into the operation, so both must
// exist before it. The connections follow, so a slot change during this first apply does not reach
// sltCurCutterChanged.
Contour3DSchemeItemWgt::Contour3DSchemeItemWgt(const QString& title, const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const QString& cutterId, Interaction* facade,
                                               QWidget* parent)
    : SchemeItemCardBase(title, objCount, objIds, facade, parent), m_strCutterId(cutterId)
{
    setUpThreeDForm("Contour3DSchemeItemWgt", QSize(284, 387));
    buildForm();
    initContourPath();
    setSchemeItemInfo(objCount, objIds, cutterId, m_bAddSupportTab, m_bCutThrough, m_dStartDepth,
                      m_dEndDepth);
    initConnections();
    setChooseType(Card3DContourScheme);
}

// The project keeps a plain pointer to the current operation. It is reset here, before the member
// frees the operation, and only if it points to this card's own; another card's operation stays
// current.
Contour3DSchemeItemWgt::~Contour3DSchemeItemWgt()
{
    ProjectManager& project = ProjectManager::getInstance();
    if (m_pPath && project.getCurPath() == m_pPath.get())
        project.setCurPath(nullptr);
}

// A null replacement brings back the default rules. Cards ask the new recommender from their next
// refresh on.
void Contour3DSchemeItemWgt::setRecommender(Recommender replacement)
{
    contour3DRecommender() = replacement ? std::move(replacement)
                                         : Recommender(&Feature3DToolStrategy::recommendContour);
}

void Contour3DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_1"));
    QWidget* host = body();
    cardform::objectsLabel(host, column, "label_objects");

    auto* fields = new QVBoxLayout();
    fields->setObjectName(QStringLiteral("verticalLayout_2"));
    startDepth = contour3DHiddenDepthRow(host, fields, "horizontalLayout_1", "label_1",
                                         tr("Start Depth"), "startDepth", "btnStartDepth");
    endDepth = contour3DHiddenDepthRow(host, fields, "horizontalLayout_2", "label_2",
                                       tr("End Depth"), "endDepth", "btnEndDepth");
    tabSwitch = cardform::switchRow(host, fields, "horizontalLayout_support", "label_17",
                                    tr("Enable Tab"), "chkSwitch_AutoTab");
    tabSwitch->setMinimumHeight(25);
    // Both switches are checked before initConnections runs, so their handlers do not react to
    // these starting values.
    tabSwitch->setChecked(true);
    cutThroughSwitch = cardform::switchRow(host, fields, "horizontalLayout_support_2", "label_18",
                                           tr("Cut Through"), "chkSwitch_TCut");
    cutThroughSwitch->setChecked(true);
    const cardform::CutterSlotParts parts = cardform::cutterSlot(host, fields, tr("List of Tools"));
    column->addLayout(fields);
    generateButton = parts.button;
    toolList = parts.slot;
}

void Contour3DSchemeItemWgt::initConnections()
{
    connect(generateButton, &QPushButton::clicked, this,
            &Contour3DSchemeItemWgt::on_btn_RecommendTool_clicked);
    connect(toolList, &CutterCmbWgt::sigCutterChanged, this,
            &Contour3DSchemeItemWgt::sltCurCutterChanged);
    connect(tabSwitch, &QCheckBox::toggled, this,
            &Contour3DSchemeItemWgt::on_chkSwitch_AutoTab_toggled);
    connect(cutThroughSwitch, &QCheckBox::toggled, this,
            &Contour3DSchemeItemWgt::on_chkSwitch_TCut_toggled);
}

// The operation is made once and kept for the card's life; a second call returns at once, so the
// pointer given to the chooser stays valid.
void Contour3DSchemeItemWgt::initContourPath()
{
    if (m_pPath)
        return;
    m_pPath = std::make_unique<Contour3DPath>();
    m_pPath->loadJsonFile(QStringLiteral("Contour3DPath.json"));
    // These settings follow the loading of the file, so they stand over whatever it sets for them.
    m_pPath->setType(PathType::Contour3D);
    m_pPath->setPathName(tr("3D Contour"));
    m_pPath->selectModel = true;
    m_pPath->keepModelOpaque = true;
    m_pPath->outerContourOnly = true;
    m_pPath->setChooseType(contour3DSolidChooseType);
    clearContourPathData();
    // The chooser gets a plain pointer; the card remains the owner.
    chooser()->setPathInfo(m_pPath.get());
}

// Lists and counts are cleared together, because contour3DCountOrSize prefers a positive count. A
// leftover model count of 2 beside an empty list would be saved as 2 objects.
void Contour3DSchemeItemWgt::clearContourPathData()
{
    if (!m_pPath)
        return;
    m_pPath->setModelMeshList({});
    m_pPath->setModelObjCount(0);
    m_pPath->setContourMeshList({});
    m_pPath->setSelectedMeshesUuid({});
    m_pPath->setSelectObjCount(0);
}

void Contour3DSchemeItemWgt::showSwitches(bool addSupportTab, bool cutThrough, double start,
                                          double end)
{
    m_bAddSupportTab = addSupportTab;
    m_bCutThrough = cutThrough;
    m_dStartDepth = start;
    m_dEndDepth = end;
    // Applying values must not look like a user's click: the tab handler would emit
    // sigUpdateSupport and the cut-through handler would ask for a recommendation. The depth
    // fields need no blocker, as initConnections connects nothing to them.
    const QSignalBlocker quietTab(tabSwitch);
    const QSignalBlocker quietCut(cutThroughSwitch);
    tabSwitch->setChecked(addSupportTab);
    cutThroughSwitch->setChecked(cutThrough);
    startDepth->setValue(start);
    endDepth->setValue(end);
}

// Looks the cutter up in the library and leaves the rest to the overload that takes a Tool.
void Contour3DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const QString& cutterId, bool addSupportTab,
                                               bool cutThrough, double start, double end)
{
    setSchemeItemInfo(objCount, objIds, cardform::libraryTool(cutterId), addSupportTab, cutThrough,
                      start, end);
}

// Starts a new choice of solids. The ids become the operation's models, and contours from an
// earlier choice are dropped from it.
void Contour3DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const Tool& tool, bool addSupportTab,
                                               bool cutThrough, double start, double end)
{
    // The parameters are references and may refer to the card's own members, which are reset a few
    // lines below. Without these copies setObjects would then get an empty list and a count of 0.
    const std::vector<std::string> solids = objIds;
    const int count = objCount;
    m_curTool = tool;
    m_strCutterId = tool.getId();
    showSwitches(addSupportTab, cutThrough, start, end);
    m_vecObjIds.clear();
    m_nObjCount = 0;
    setObjects(solids, count);
    if (m_pPath) {
        m_pPath->setModelMeshList(solids);
        m_pPath->setModelObjCount(count);
        m_pPath->setContourMeshList({});
        m_pPath->setSelectedMeshesUuid({});
        m_pPath->setSelectObjCount(0);
    }
    // While a record is loading the refresh is left to the loader, which runs it once all values
    // are in place.
    if (!m_bLoading) {
        m_bToolsDirty = true;
        refreshToolsIfDirty(true, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
    }
    updateTotalHeight();
}

// Restores a record in three steps: sort its ids into solids, contours and shown objects, copy
// them into the operation, then show them and refresh the tool. The loading flag holds back
// refreshes until the operation is complete, so no request is built from half of the record.
void Contour3DSchemeItemWgt::setSchemeItemInfo(const Contour3DSchemeItemInfo& info)
{
    m_bLoading = true;
    m_curTool = cardform::libraryTool(info.cutterID);
    m_strCutterId = m_curTool.getId();
    showSwitches(info.bAddSupportTab, info.cutThrough, info.startDepth, info.endDepth);

    std::vector<std::string> models = info.lstModelMeshID;
    int modelCount = contour3DCountOrSize(info.nModelObjCount, models);
    const std::vector<std::string> contours = info.lstContourMeshID;
    std::vector<std::string> shown = info.lstSelectMashID;
    int shownCount = contour3DCountOrSize(info.nSelectObjCount, shown);
    if (models.empty() && contours.empty() && !shown.empty()) {
        // An older record named only the solids, as its shown objects.
        models = shown;
        modelCount = shownCount;
        shown.clear();
        shownCount = 0;
    } else if (shown.empty() && !contours.empty()) {
        // A record with 3 contours and no shown ids shows all 3, with a count of 3.
        shown = contours;
        shownCount = static_cast<int>(contours.size());
    }
    if (m_pPath) {
        m_pPath->selectModel = info.picksWholeModels();
        // The record's own choose type is kept, except when picksWholeModels() holds although the
        // record's selectModel is false; then the type for solids is used, so that flag and type
        // agree.
        m_pPath->setChooseType(m_pPath->selectModel && !info.selectModel ? contour3DSolidChooseType
                                                                         : info.nChooseType);
        m_pPath->setModelMeshList(models);
        m_pPath->setModelObjCount(modelCount);
        m_pPath->setContourMeshList(contours);
        m_pPath->setSelectedMeshesUuid(shown);
        m_pPath->setSelectObjCount(shownCount);
        m_pPath->setStepMeshFaceSelectionMap(info.stepmesh_face_selection_map);
    }
    m_vecObjIds = shown;
    m_nObjCount = shownCount;
    // Contours are shown if there are any; otherwise the card shows the solids they would be made
    // from.
    if (!shown.empty())
        setObjects(shown, shownCount);
    else
        setObjects(models, modelCount);
    // The loading flag has to fall before the refresh, which returns at once while it is set, even
    // when forced.
    m_bToolsDirty = true;
    m_bLoading = false;
    refreshToolsIfDirty(true, ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
    updateTotalHeight();
}

// Collects the record from the widgets and the operation. Later steps override earlier ones: the
// operation's lists replace the card's own ids, and a missing preview then removes the contours
// again.
Contour3DSchemeItemInfo Contour3DSchemeItemWgt::getSchemeItemInfo() const
{
    Contour3DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    const Tool shown = toolList->getCurrentTool();
    // The tool shown in the slot comes first and the remembered one second. If neither can be
    // saved, the record's cutter id keeps its default.
    if (ToolSlotHelper::isPersistedSelection(shown))
        info.cutterID = shown.getId();
    else if (ToolSlotHelper::isPersistedSelection(m_curTool))
        info.cutterID = m_curTool.getId();
    info.startDepth = startDepth->getValue();
    info.endDepth = endDepth->getValue();
    info.bAddSupportTab = tabSwitch->isChecked();
    info.cutThrough = cutThroughSwitch->isChecked();
    if (m_pPath) {
        info.lstModelMeshID = m_pPath->getModelMeshList();
        info.nModelObjCount =
            contour3DCountOrSize(m_pPath->getModelObjCount(), info.lstModelMeshID);
        info.lstContourMeshID = m_pPath->getContourMeshList();
        info.lstSelectMashID = m_pPath->getSelectedMeshesUuid();
        info.nSelectObjCount =
            contour3DCountOrSize(m_pPath->getSelectObjCount(), info.lstSelectMashID);
        // The same fallback as on restoring: contours without a shown list count as shown.
        if (info.lstSelectMashID.empty() && !info.lstContourMeshID.empty()) {
            info.lstSelectMashID = info.lstContourMeshID;
            info.nSelectObjCount = static_cast<int>(info.lstContourMeshID.size());
        }
        info.nChooseType = m_pPath->getChooseType();
        info.selectModel = m_pPath->selectModel;
        info.stepmesh_face_selection_map = m_pPath->getStepMeshFaceSelectionMap();
    }
    if (hasMissingSchemeContourPreview()) {
        // The contours are generated afresh on the next show: keep the solids.
        info.lstContourMeshID.clear();
        // The solids stay in lstModelMeshID. With contours and shown ids empty, restoring this
        // record shows the solids again.
        info.lstSelectMashID.clear();
        info.nSelectObjCount = 0;
        info.nChooseType = contour3DSolidChooseType;
        info.selectModel = true;
    }
    return info;
}

// Refreshes at once instead of waiting for the next show. During loading the forced refresh
// returns early and the dirty flag stays set.
void Contour3DSchemeItemWgt::markToolsDirty()
{
    m_bToolsDirty = true;
    refreshToolsIfDirty(true, ApplyAndRestore, ToolRecommendationNotifyPolicy::Immediate);
}

// The shown contours come first; all contours of the operation are used when none are marked as
// shown.
std::vector<std::string> Contour3DSchemeItemWgt::resolveRecommendMeshIds() const
{
    if (!m_pPath)
        return {};
    const std::vector<std::string> selected = m_pPath->getSelectedMeshesUuid();
    return selected.empty() ? m_pPath->getContourMeshList() : selected;
}

std::vector<std::string> Contour3DSchemeItemWgt::resolveRecommendModelMeshIds() const
{
    return m_pPath ? m_pPath->getModelMeshList() : std::vector<std::string>();
}

// Asks for more than chosen solids: contours must exist as well. After a fresh choice, before
// contours are generated, this is false and a refresh empties the slot.
bool Contour3DSchemeItemWgt::hasSelectedObjects() const
{
    return !resolveRecommendMeshIds().empty() && !resolveRecommendModelMeshIds().empty();
}

Feature3DRecommendParams Contour3DSchemeItemWgt::buildRecommendParams() const
{
    Feature3DRecommendParams params;
    params.toolpathName = header()->getTitle();
    params.stage = QStringLiteral("contour");
    params.operation = QStringLiteral("3d_feature_contour");
    params.contourMode = QStringLiteral("boundary");
    params.cutThrough = cutThroughSwitch->isChecked();
    // This card measures no corner radius, so the request carries -1.
    params.minCornerRadius = -1.0f;
    params.objectIds = resolveRecommendMeshIds();
    params.modelMeshIds = resolveRecommendModelMeshIds();
    // Without an operation this is false and both id lists are empty.
    params.aroundWholeModels = m_pPath && m_pPath->cutsAroundWholeModels();
    Feature3DToolStrategy::fillProjectContext(params);
    return params;
}

// The cutter id follows the tool the slot ended up with and is emptied when that tool is not one
// that can be saved.
void Contour3DSchemeItemWgt::applyRecommendation(const ToolRecommendationResponse& response,
                                                 ToolApplyMode mode)
{
    putIntoSlot(toolList, response, m_curTool, mode);
    m_strCutterId = ToolSlotHelper::isPersistedSelection(m_curTool) ? m_curTool.getId() : QString();
}

void Contour3DSchemeItemWgt::clearContourToolSlot()
{
    ToolSlotHelper::clearSlot(toolList, m_curTool);
    m_strCutterId.clear();
}

// Loading stops the refresh even when forced, and leaves the dirty flag set for later. Otherwise
// it runs if forced or dirty; with force false and a clean flag nothing happens, which keeps
// repeated shows from asking again.
void Contour3DSchemeItemWgt::refreshToolsIfDirty(bool force, ToolApplyMode mode,
                                                 ToolRecommendationNotifyPolicy policy)
{
    if (m_bLoading || !(force || m_bToolsDirty))
        return;
    if (hasSelectedObjects()) {
        Feature3DRecommendParams params = buildRecommendParams();
        const ToolRecommendationResponse response = contour3DRecommender()(params);
        rememberRecommendation(response);
        applyRecommendation(response, mode);
        ToolRecommendationNotifier::notify(this, response, policy);
    } else {
        clearContourToolSlot();
    }
    // Cleared after an emptied slot too, so an unforced refresh does no work until something marks
    // the card dirty again.
    m_bToolsDirty = false;
}

// True only if the scene returns as many meshes as there are ids: 3 ids with 2 meshes found give
// false. An empty list also gives false, so no contours never counts as a complete preview.
bool Contour3DSchemeItemWgt::allContourSceneMeshesExist(const std::vector<std::string>& ids)
{
    if (ids.empty())
        return false;
    return SchemeContourPreviewScene::getSceneMeshesByUUID(ids).size() == ids.size();
}

// True when all solids are in the scene but at least one contour is not, for example 2 of 2 solids
// and 3 of 4 contours. If a solid is gone too, the answer is false, since the contours could not
// be made from it.
bool Contour3DSchemeItemWgt::hasMissingSchemeContourPreview() const
{
    if (!m_pPath)
        return false;
    const std::vector<std::string> contours = m_pPath->getContourMeshList();
    const std::vector<std::string> models = m_pPath->getModelMeshList();
    if (contours.empty() || models.empty())
        return false;
    return allContourSceneMeshesExist(models) && !allContourSceneMeshesExist(contours);
}

// Picks the solids to offer when choosing starts. The operation's models come first; the given ids
// serve only while there are no contours, because once there are, the card's ids may name
// contours, and then nothing is offered.
std::vector<std::string>
Contour3DSchemeItemWgt::resolveSolidModelIds(const std::vector<std::string>& ids) const
{
    if (!m_pPath)
        return ids;
    const std::vector<std::string> models = m_pPath->getModelMeshList();
    if (!models.empty())
        return models;
    if (m_pPath->getContourMeshList().empty())
        return ids;
    return {};
}

// Returns the operation to picking solids. Its model list is kept, so the present solids are still
// known if the choice is not changed.
void Contour3DSchemeItemWgt::prepareSolidChoose()
{
    if (!m_pPath)
        return;
    // Emitted before the list is emptied, so a directly connected receiver can still read from the
    // operation which contours to remove.
    if (!m_pPath->getContourMeshList().empty())
        emit sigClearContourForPath(m_pPath.get());
    m_pPath->selectModel = true;
    m_pPath->setChooseType(contour3DSolidChooseType);
    m_pPath->setContourMeshList({});
    m_pPath->setSelectedMeshesUuid({});
    m_pPath->setSelectObjCount(0);
}

// Copies the card's ids into the operation as solids, so it must run while the card holds the
// chosen solids and not yet the contours.
void Contour3DSchemeItemWgt::syncModelSelectionToContourPath()
{
    if (!m_pPath)
        return;
    m_pPath->setModelMeshList(objectIds());
    m_pPath->setModelObjCount(objectCount());
    m_pPath->selectModel = true;
    m_pPath->setChooseType(contour3DSolidChooseType);
    m_pPath->setSelectedMeshesUuid({});
    m_pPath->setSelectObjCount(0);
}

// The given choose type is ignored, since this card picks solids. The operation becomes the
// project's current one before the signals go out.
void Contour3DSchemeItemWgt::sltStartChooseObj(std::vector<std::string> ids, QWidget* widget,
                                               int chooseType)
{
    Q_UNUSED(chooseType)
    ProjectManager::getInstance().setCurPath(m_pPath.get());
    // Must come before prepareSolidChoose, which empties the contour list. Without models but with
    // contours this gives an empty list; asked afterwards, it would hand back the given ids.
    const std::vector<std::string> offered = resolveSolidModelIds(ids);
    emit sigRequestHideSchemePreviewContours();
    prepareSolidChoose();
    emit sigStartChooseObj(offered, widget, contour3DSolidChooseType);
}

// Takes the choice from the card's own stored ids, not from the parameters, so those must be up to
// date when this is called. Old contours are removed first, then the solids are copied, and only
// then are new contours requested.
void Contour3DSchemeItemWgt::chooseCommitted(const std::vector<std::string>& ids, int count)
{
    Q_UNUSED(ids)
    Q_UNUSED(count)
    ProjectManager::getInstance().setCurPath(m_pPath.get());
    if (!m_pPath)
        return;
    if (!m_pPath->getContourMeshList().empty()) {
        emit sigClearContourForPath(m_pPath.get());
        m_pPath->setContourMeshList({});
    }
    syncModelSelectionToContourPath();
    if (m_pPath->getModelMeshList().empty())
        return;
    // The design page writes the contours back before this returns.
    emit sigGenerateContourForPath(m_pPath.get());
    const std::vector<std::string> shown = m_pPath->getSelectedMeshesUuid();
    // If no contours came back, the card goes on showing the solids.
    if (!shown.empty() && m_pPath->getSelectObjCount() > 0)
        setObjects(shown, m_pPath->getSelectObjCount());
}

// The request uses the contours that chooseCommitted had generated. If there are none, this
// refresh empties the slot.
void Contour3DSchemeItemWgt::selectionConfirmed(const std::vector<std::string>& ids, int count)
{
    Q_UNUSED(ids)
    Q_UNUSED(count)
    m_bToolsDirty = true;
    refreshToolsIfDirty(true, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

void Contour3DSchemeItemWgt::clearContourRequested()
{
    // The first signal names the operation concerned; the plain one follows even when there is no
    // operation.
    if (m_pPath)
        emit sigClearContourForPath(m_pPath.get());
    emit sigClearContour();
}

void Contour3DSchemeItemWgt::closeChooseDialogRequested()
{
    if (m_pPath)
        emit sigCloseChooseDlgForPath(m_pPath.get());
    emit sigCloseChooseDlg();
}

void Contour3DSchemeItemWgt::choiceCleared()
{
    ProjectManager::getInstance().setCurPath(m_pPath.get());
    if (m_pPath) {
        // The signal goes out while the operation still lists its contours; clearing the data
        // first would leave receivers nothing to identify them by.
        emit sigClearContourForPath(m_pPath.get());
        clearContourPathData();
    }
    clearContourToolSlot();
    emit sigClearChooseObj();
}

// Asks again even if no input has changed since the last recommendation.
void Contour3DSchemeItemWgt::on_btn_RecommendTool_clicked()
{
    m_bToolsDirty = true;
    refreshToolsIfDirty(true, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

// Only remembers the pick. It starts no refresh, which could replace the tool just chosen.
void Contour3DSchemeItemWgt::sltCurCutterChanged(Tool cutterInfo)
{
    m_curTool = cutterInfo;
    m_strCutterId = cutterInfo.getId();
}

// Tabs are not part of the request, so the tool stays and only the height and the support display
// are updated.
void Contour3DSchemeItemWgt::on_chkSwitch_AutoTab_toggled(bool checked)
{
    Q_UNUSED(checked)
    updateTotalHeight();
    emit sigUpdateSupport();
}

// Cut-through is part of the request, so a change asks for a tool again. During loading only the
// value is stored, as the loader refreshes at its end.
void Contour3DSchemeItemWgt::on_chkSwitch_TCut_toggled(bool checked)
{
    m_bCutThrough = checked;
    if (m_bLoading)
        return;
    m_bToolsDirty = true;
    refreshToolsIfDirty(true, ApplyFresh, ToolRecommendationNotifyPolicy::Immediate);
}

// The contours are removed and the operation emptied before the base class carries out the
// deletion, while the operation can still name them.
void Contour3DSchemeItemWgt::sltDeleteClicked()
{
    if (m_pPath) {
        emit sigClearContourForPath(m_pPath.get());
        clearContourPathData();
    }
    SchemeItemCardBase::sltDeleteClicked();
}

// Needs an operation, which showEvent ensures: hasMissingSchemeContourPreview is false without
// one. The solids are read first and shown, so the card has valid objects even if no contours can
// be made.
void Contour3DSchemeItemWgt::regenerateMissingPreview()
{
    const std::vector<std::string> models = m_pPath->getModelMeshList();
    const int modelCount = contour3DCountOrSize(m_pPath->getModelObjCount(), models);
    emit sigClearContourForPath(m_pPath.get());
    m_pPath->selectModel = true;
    m_pPath->setChooseType(contour3DSolidChooseType);
    m_pPath->setContourMeshList({});
    m_pPath->setSelectedMeshesUuid({});
    m_pPath->setSelectObjCount(0);
    setObjects(models, modelCount);
    emit sigGenerateContourForPath(m_pPath.get());
    // Read again, because the generation signal may have written new ids. They replace the solids
    // on the card only when all of them are in the scene.
    const std::vector<std::string> contours = m_pPath->getContourMeshList();
    if (allContourSceneMeshesExist(contours))
        setObjects(contours, static_cast<int>(contours.size()));
}

// Missing contours are generated before the refresh, because the request reads their ids. The
// refresh is not forced, so showing a card that is not dirty leaves its tool alone.
void Contour3DSchemeItemWgt::showEvent(QShowEvent* event)
{
    SchemeItemCardBase::showEvent(event);
    if (hasMissingSchemeContourPreview())
        regenerateMissingPreview();
    refreshToolsIfDirty(false, ApplyAndRestore, ToolRecommendationNotifyPolicy::Silent);
}
