/*
 * Keeps a 3D chamfer card and the Chamfer3DPath it owns in step while objects, faces and a cutter
 * are chosen. Loading writes the choice to both the card and the path, and saving reads the
 * selection back from the path. During choosing, the path is made the project's current one, and
 * the card forwards the chooser's requests as signals, where it can with the path attached.
 * Cutters come straight from the library by type, without a recommender. The path has to exist
 * before the first load, or the selection would reach the card alone.
 */
#include "ui/schemes/cards/Chamfer3DSchemeItemWgt.h"

#include "ui/schemes/cards/CardFormParts.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "model/Chamfer3DPath.h"
#include "model/Graphics.h"
#include "model/PathType.h"
#include "project/ProjectManager.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"
#include "workspace/Interaction.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int chamfer3DVBitType = 2;
// Marks choosing by faces. It is the path's initial choose type, and it decides whether a
// similarity selection is begun and ended around the choosing.
constexpr int chamfer3DFaceChooseType = 1;

} // namespace

Chamfer3DSchemeItemWgt::Chamfer3DSchemeItemWgt(const QString& title, const int& objectCount,
                                               const std::vector<std::string>& meshIds,
                                               const QString& cutterId, Interaction* facade,
                                               QWidget* parent)
    : SchemeItemCardBase(title, objectCount, meshIds, facade, parent), m_strCutterId(cutterId)
{
    // The order matters: the form supplies the widgets, initChamferPath the path that
    // setSchemeItemInfo fills, and the connections come last, so the first filling of the tool
    // slot does not run sltCurCutterChanged.
    setUpThreeDForm("Chamfer3DSchemeItemWgt", QSize(284, 217));
    buildForm();
    setChooseType(Card3DChamferScheme);
    initChamferPath();
    setSchemeItemInfo(objectCount, meshIds, cutterId, true);
    initConnections();
}

Chamfer3DSchemeItemWgt::~Chamfer3DSchemeItemWgt()
{
    // The project holds a plain pointer to a path this card owns. It is reset here, while m_pPath
    // is still alive, so that it does not dangle afterwards. If another card's path is current, it
    // is left alone.
    ProjectManager& project = ProjectManager::getInstance();
    if (m_pPath && project.getCurPath() == m_pPath.get())
        project.setCurPath(nullptr);
}

void Chamfer3DSchemeItemWgt::buildForm()
{
    QVBoxLayout* column = bodyLayout();
    column->setObjectName(QStringLiteral("verticalLayout_1"));
    QWidget* host = body();
    cardform::objectsLabel(host, column, "label_1");

    // No button group is needed: radio buttons with the same parent exclude each other by default
    // in Qt, and both are children of the body.
    const cardform::RadioPair sides = cardform::captionedRadios(
        host, column, "verticalLayout_2", "label_6", tr("Chamfer Direction"), "horizontalLayout_2",
        {"rbnInside", tr("Inside")}, {"rbnOutside", tr("Outside")}, true);
    insideButton = sides.first;
    outsideButton = sides.second;
    insideButton->setChecked(true);

    auto* tools = new QVBoxLayout();
    tools->setObjectName(QStringLiteral("verticalLayout_3"));
    const cardform::CutterSlotParts parts = cardform::cutterSlot(host, tools, tr("List of Tools"));
    column->addLayout(tools);
    generateButton = parts.button;
    toolList = parts.slot;
}

void Chamfer3DSchemeItemWgt::initConnections()
{
    connect(generateButton, &QPushButton::clicked, this,
            &Chamfer3DSchemeItemWgt::on_btn_RecommendTool_clicked);
    connect(toolList, &CutterCmbWgt::sigCutterChanged, this,
            &Chamfer3DSchemeItemWgt::sltCurCutterChanged);
}

void Chamfer3DSchemeItemWgt::initChamferPath()
{
    // An existing path is kept, because the chooser and possibly the project hold its raw address;
    // a new object would leave them pointing at a deleted one.
    if (m_pPath)
        return;
    m_pPath = std::make_unique<Chamfer3DPath>();
    // Loaded first, so that the type, name, flags and side set below win over whatever the file
    // contains.
    m_pPath->loadJsonFile(QStringLiteral("Chamfer3DPath.json"));
    m_pPath->setType(PathType::Chamfer3D);
    m_pPath->setPathName(tr("3D Chamfer"));
    m_pPath->selectModel = false;
    m_pPath->alreadyChamfer = false;
    m_pPath->setChooseType(chamfer3DFaceChooseType);
    m_pPath->setContourPosition(ContourPosition(1));
    clearChamferPathData();
    chooser()->setPathInfo(m_pPath.get());
}

void Chamfer3DSchemeItemWgt::clearChamferPathData()
{
    // Empties the selection, model, contour and face data and returns to choosing by faces. The
    // side and the path's name survive, so a cleared card keeps its direction.
    if (!m_pPath)
        return;
    m_pPath->setModelMeshList({});
    m_pPath->setModelObjCount(0);
    m_pPath->setContourMeshList({});
    m_pPath->setSelectedMeshesUuid({});
    m_pPath->setSelectObjCount(0);
    m_pPath->clearStepMeshFaceSelectionMap();
    m_pPath->selectModel = false;
    m_pPath->alreadyChamfer = false;
    m_pPath->setChooseType(chamfer3DFaceChooseType);
}

void Chamfer3DSchemeItemWgt::updateChamferPathContourPosition()
{
    // The radio button is the source of the side, written as 1 for inside and 0 for outside. The
    // path receives it on loading, when choosing starts and when a choice is committed.
    if (m_pPath)
        m_pPath->setContourPosition(ContourPosition(insideButton->isChecked() ? 1 : 0));
}

void Chamfer3DSchemeItemWgt::syncFinalSelectionToChamferPath(const std::vector<std::string>& ids,
                                                             int count)
{
    // The card's own copies are updated even without a path, since getSchemeItemInfo falls back to
    // the card's values then.
    m_vecObjIds = ids;
    m_nObjCount = count;
    if (!m_pPath)
        return;
    updateChamferPathContourPosition();
    m_pPath->setSelectedMeshesUuid(ids);
    m_pPath->setSelectObjCount(count);
}

void Chamfer3DSchemeItemWgt::applyChoice(const int& objCount,
                                         const std::vector<std::string>& objIds,
                                         const QString& cutterId, bool chamferInside)
{
    m_nObjCount = objCount;
    m_vecObjIds = objIds;
    m_strCutterId = cutterId;
    m_bChamferDir = chamferInside;
    (chamferInside ? insideButton : outsideButton)->setChecked(true);
    setObjects(objIds, objCount);
}

void Chamfer3DSchemeItemWgt::setSchemeItemInfo(const int& objCount,
                                               const std::vector<std::string>& objIds,
                                               const QString& cutterId, bool chamferInside)
{
    // The references may point into this card's own members, which applyChoice overwrites, so the
    // values are copied first.
    const std::vector<std::string> ids = objIds;
    const QString id = cutterId;
    applyChoice(objCount, ids, id, chamferInside);
    if (m_pPath) {
        updateChamferPathContourPosition();
        m_pPath->selectModel = false;
        m_pPath->alreadyChamfer = false;
        m_pPath->setChooseType(chamfer3DFaceChooseType);
        // This overload knows only the chosen objects, so model, contour and face data from an
        // earlier choice are dropped rather than left beside a new selection. The overload taking
        // an info restores them instead.
        m_pPath->setModelMeshList({});
        m_pPath->setModelObjCount(0);
        m_pPath->setContourMeshList({});
        m_pPath->setSelectedMeshesUuid(ids);
        m_pPath->setSelectObjCount(objCount);
        m_pPath->clearStepMeshFaceSelectionMap();
    }
    // Has to follow applyChoice, because it looks for the cutter by the id stored there.
    refreshVBitTools();
    updateTotalHeight();
}

void Chamfer3DSchemeItemWgt::setSchemeItemInfo(const Chamfer3DSchemeItemInfo& info)
{
    applyChoice(info.nSelectObjCount, info.lstSelectMashID, info.cutterID, info.bChamferDir);
    if (m_pPath) {
        updateChamferPathContourPosition();
        m_pPath->selectModel = info.selectModel;
        m_pPath->alreadyChamfer = info.alreadyChamfer;
        m_pPath->setChooseType(info.nChooseType);
        m_pPath->setModelMeshList(info.lstModelMeshID);
        m_pPath->setModelObjCount(info.nModelObjCount);
        m_pPath->setContourMeshList(info.lstContourMeshID);
        m_pPath->setSelectedMeshesUuid(info.lstSelectMashID);
        m_pPath->setSelectObjCount(info.nSelectObjCount);
        m_pPath->setStepMeshFaceSelectionMap(info.stepmesh_face_selection_map);
    }
    refreshVBitTools();
    updateTotalHeight();
}

Chamfer3DSchemeItemInfo Chamfer3DSchemeItemWgt::getSchemeItemInfo() const
{
    Chamfer3DSchemeItemInfo info;
    info.nSelectObjCount = objectCount();
    info.lstSelectMashID = objectIds();
    info.cutterID = m_strCutterId;
    // With a path, its selection and count replace the card's values set above, so that they match
    // the model, contour and face data saved with them.
    if (m_pPath) {
        info.nSelectObjCount = m_pPath->getSelectObjCount();
        info.lstSelectMashID = m_pPath->getSelectedMeshesUuid();
        info.nModelObjCount = m_pPath->getModelObjCount();
        info.nChooseType = m_pPath->getChooseType();
        info.selectModel = m_pPath->selectModel;
        info.alreadyChamfer = m_pPath->alreadyChamfer;
        info.lstModelMeshID = m_pPath->getModelMeshList();
        info.lstContourMeshID = m_pPath->getContourMeshList();
        info.stepmesh_face_selection_map = m_pPath->getStepMeshFaceSelectionMap();
    }
    // Read from the button, not from m_bChamferDir, which is set on loading and does not follow a
    // click.
    info.bChamferDir = insideButton->isChecked();
    return info;
}

void Chamfer3DSchemeItemWgt::refreshVBitTools()
{
    // Sorting comes before the choice because the first entry is the fallback. Names compare
    // character by character, so "V10" comes before "V6", and V10 is taken when the stored id
    // matches neither. Equal names keep the library's order.
    QList<Tool> vBits = SchemeCommFunc::findToolsByTypeFromCutterLib(chamfer3DVBitType);
    // Plain text order of the names, as the library lists read elsewhere.
    std::stable_sort(vBits.begin(), vBits.end(), [](const Tool& a, const Tool& b) {
        return a.getToolName() < b.getToolName();
    });
    if (vBits.isEmpty()) {
        clearVBitTools();
        return;
    }
    const auto match = std::find_if(vBits.cbegin(), vBits.cend(), [this](const Tool& tool) {
        return tool.getId() == m_strCutterId;
    });
    // A stored id that is no longer among these cutters is replaced by the first one's id, and
    // that id is what the card saves from then on.
    const Tool chosen = match != vBits.cend() ? *match : vBits.first();
    toolList->setRecommendedTool(chosen, vBits);
    m_strCutterId = chosen.getId();
}

void Chamfer3DSchemeItemWgt::clearVBitTools()
{
    // The id is cleared along with the slot, so a card without a cutter saves an empty id instead
    // of an old one.
    toolList->clearRecommendationState();
    m_strCutterId.clear();
}

void Chamfer3DSchemeItemWgt::sltCurCutterChanged(Tool cutterInfo)
{
    m_strCutterId = cutterInfo.getId();
}

void Chamfer3DSchemeItemWgt::on_btn_RecommendTool_clicked()
{
    // Needs at least one chosen object. The refresh reads the library again but keeps the current
    // cutter while it is still listed, so pressing the button does not by itself switch cutters.
    if (warnUnlessChosen(objectCount() >= 1))
        refreshVBitTools();
}

void Chamfer3DSchemeItemWgt::sltStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                                               int emChooseType)
{
    // The side goes into the path before the path becomes current, so whoever reads the current
    // path sees the direction shown on the card.
    updateChamferPathContourPosition();
    ProjectManager& project = ProjectManager::getInstance();
    project.setCurPath(m_pPath.get());
    if (Interaction* facade = this->facade()) {
        std::vector<std::string> shown =
            m_pPath ? m_pPath->getModelMeshList() : std::vector<std::string>();
        // Without model meshes of its own, the path falls back to the meshes of all the project's
        // 3D models, each id once. They are switched on so there is something to pick from.
        if (shown.empty())
            for (const Graphics* model : project.getProjectInfo().lst3DModels)
                for (const std::string& id : model->getMeshesUuidList())
                    if (std::find(shown.begin(), shown.end(), id) == shown.end())
                        shown.push_back(id);
        for (const std::string& id : shown)
            facade->setStepShow(id, true);
    }
    if (emChooseType == chamfer3DFaceChooseType) {
        if (!m_pPath) {
            emit sigStartChooseObj(lstObjID, widget, chamfer3DFaceChooseType);
            return;
        }
        // Held by value, so the stored faces are still at hand for the restore below even if a
        // receiver of the signal changes the path. The context is set before the signal and the
        // faces are marked in the scene after it; an empty map skips the marking.
        const StepFaceSelectionMap faces = m_pPath->getStepMeshFaceSelectionMap();
        StepFaceSelection::beginSimilarityChoose(true);
        StepFaceSelection::setCurrentChooseFaceSelectionContext(faces, objectCount());
        emit sigStartChooseObj(lstObjID, widget, chamfer3DFaceChooseType);
        if (!faces.empty())
            StepFaceSelection::restoreStepFaceSelectionMapToScene(faces);
        return;
    }
    // For type -1 an empty list means the caller named no objects, so the path's saved selection
    // is offered. A list with ids in it is passed on unchanged.
    if (emChooseType == -1 && lstObjID.empty() && m_pPath)
        lstObjID = m_pPath->getSelectedMeshesUuid();
    emit sigStartChooseObj(lstObjID, widget, emChooseType);
}

void Chamfer3DSchemeItemWgt::sltOnChooseObjEnded(bool bContour)
{
    // Made current before the signal, so its receivers find this card's path; the similarity
    // selection ends only after they have run.
    ProjectManager::getInstance().setCurPath(m_pPath.get());
    emit sigEndChooseObj(bContour);
    if (m_pPath && m_pPath->getChooseType() == chamfer3DFaceChooseType)
        StepFaceSelection::endSimilarityChoose();
}

void Chamfer3DSchemeItemWgt::chooseCommitted(const std::vector<std::string>& ids, int count)
{
    ProjectManager::getInstance().setCurPath(m_pPath.get());
    // Copied because `ids` may refer to m_vecObjIds, which the next call assigns, and the same
    // list is needed again for setObjects.
    const std::vector<std::string> chosen = ids;
    syncFinalSelectionToChamferPath(chosen, count);
    setObjects(chosen, count);
}

void Chamfer3DSchemeItemWgt::choiceCleared()
{
    if (m_pPath) {
        ProjectManager::getInstance().setCurPath(m_pPath.get());
        // Has to come before clearChamferPathData, which empties the contour list: the test would
        // then find nothing, and receivers would get a path without its contours. A path that has
        // no contours sends no signal.
        if (!m_pPath->getContourMeshList().empty())
            emit sigClearContourForPath(m_pPath.get());
        clearChamferPathData();
    }
    StepFaceSelection::endSimilarityChoose();
    emit sigClearChooseObj();
}

void Chamfer3DSchemeItemWgt::generateContourRequested()
{
    // The signal carrying the path goes first, then the general one; without a path only the
    // general one is sent. The two requests below follow the same pattern.
    if (m_pPath)
        emit sigGenerateContourForPath(m_pPath.get());
    emit sigGenerateContour();
}

void Chamfer3DSchemeItemWgt::clearContourRequested()
{
    if (m_pPath)
        emit sigClearContourForPath(m_pPath.get());
    emit sigClearContour();
}

void Chamfer3DSchemeItemWgt::closeChooseDialogRequested()
{
    if (m_pPath)
        emit sigCloseChooseDlgForPath(m_pPath.get());
    emit sigCloseChooseDlg();
}
