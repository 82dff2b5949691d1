#pragma once
// A strategy page over a PCB project on a headless application: layer
// sources with one line mesh each in the Top machining coordinate system,
// the processes the page lists, readers of its cards and switches, and the
// PCB test cutter library when a test asks for it.
// Links: pcb_workflow, pcb_services, workspace, render, library.

#include "tests/pcb/PcbDrillFixture.h"

#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/workflow/strategy/PCBStrategyWidget.h"
#include "tests/support/WaitFor.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

class PcbStrategyFixture : public PcbDrillFixture
{
protected:
    using Layer = PCBLayerType;

    void SetUp() override
    {
        PcbDrillFixture::SetUp();
        PCBOutlineSelectionTables::reset();
        pcb().boardMode = PCBBoardMode::SingleTop;
        ProjectManager::getInstance().setIsProjectChanged(false);
    }
    void TearDown() override
    {
        page.reset();
        PCBOutlineSelectionTables::reset();
        PcbDrillFixture::TearDown();
    }

    // A side page, or the drilling page, configured as the wizard does.
    PCBStrategyWidget& makePage(Side side, bool drill = false)
    {
        page = std::make_unique<PCBStrategyWidget>(projectRecord(), pageScene());
        page->resize(360, 720);
        page->setDrillPage(drill);
        page->setContext(pcb().boardMode, side);
        return *page;
    }

    // An open polyline: a layer that no outline detection takes for a
    // closed contour.
    static std::vector<glm::vec3> stroke(float x)
    {
        return {{x, 0.0f, 0.0f},
                {x + 5.0f, 0.0f, 0.0f},
                {x + 5.0f, 0.0f, 0.0f},
                {x + 5.0f, 3.0f, 0.0f}};
    }
    // One eligible layer source with a layer named `layerName` holding one
    // mesh (none with `meshes` false) in the Top coordinate system.
    PCBSourceRecord& addSource(const QString& id, Side side, Layer type,
                               const QString& layerName = QString(), bool meshes = true)
    {
        auto* layer = new Graphics();
        layer->setId(nextLayerId++);
        layer->setName(layerName.isEmpty() ? id : layerName);
        layer->setType(static_cast<GraphicsType>(2));
        std::vector<std::string> uuids;
        if (meshes)
            uuids.push_back(lineMesh(stroke(10.0f * nextLayerId))->uuid);
        layer->setMeshesUuidList(uuids);
        QList<Graphics*> layers = top->getGraphics();
        layers.append(layer);
        top->setGraphics(layers);

        PCBSourceRecord record;
        record.sourceId = id;
        record.originalFileName = id + QStringLiteral(".gbr");
        record.layerType = type;
        record.sourceSide = side == Side::Bottom ? PCBSourceSide::Bottom : PCBSourceSide::Top;
        record.executionSide = side;
        record.status = PCBParseStatus::Ready;
        record.strMappingState = QStringLiteral("Confirmed");
        record.objectReference.graphicsId = layer->getId();
        for (const std::string& uuid : uuids)
            record.objectReference.meshUuids.append(QString::fromStdString(uuid));
        pcb().sources.append(record);
        return pcb().sources.last();
    }
    static std::vector<glm::vec3> outlineBox(float x0, float y0, float x1, float y1)
    {
        const glm::vec3 c[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        std::vector<glm::vec3> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(c[i]);
            out.push_back(c[(i + 1) % 4]);
        }
        return out;
    }
    // A Top layer of closed boxes.
    PCBSourceRecord& boxes(const QString& id, Layer type,
                           const std::vector<std::vector<glm::vec3>>& meshes)
    {
        PCBSourceRecord& source = addSource(id, Side::Top, type, QString(), false);
        Graphics* layer = top->getGraphics().last();
        std::vector<std::string> uuids;
        for (const auto& points : meshes)
            uuids.push_back(lineMesh(points)->uuid);
        layer->setMeshesUuidList(uuids);
        for (const std::string& uuid : uuids)
            source.objectReference.meshUuids.append(QString::fromStdString(uuid));
        return source;
    }
    // A mapped board outline of w × h: the outline counts as confirmed.
    void mappedOutline(float w, float h)
    {
        boxes("edge", Layer::Outline, {outlineBox(0, 0, w, h)});
    }

    void removeSource(const QString& id)
    {
        for (int k = pcb().sources.size() - 1; k >= 0; --k)
            if (pcb().sources.at(k).sourceId == id)
                pcb().sources.removeAt(k);
    }
    // A process of the page's kind with its sources.
    PCBLayerStrategyInfo& addProcess(Side side, Layer type, const QStringList& sourceIds,
                                     bool enabled = true)
    {
        PCBLayerStrategyInfo process;
        process.strategyId =
            QStringLiteral("process-%1-%2").arg(static_cast<int>(side)).arg(static_cast<int>(type));
        process.taskId = process.strategyId + QStringLiteral("-task");
        process.executionSide = side;
        process.layerType = type;
        process.machiningEnabled = enabled;
        process.sourceIds = sourceIds;
        pcb().layerStrategies.append(process);
        return pcb().layerStrategies.last();
    }
    const PCBLayerStrategyInfo* process(Side side, Layer type) const
    {
        for (const PCBLayerStrategyInfo& p :
             ProjectManager::getInstance().getProjectInfo().SchemeInfoPCB.layerStrategies)
            if (p.executionSide == side && p.layerType == type)
                return &p;
        return nullptr;
    }
    int processCount(Side side, Layer type) const
    {
        int count = 0;
        for (const PCBLayerStrategyInfo& p :
             ProjectManager::getInstance().getProjectInfo().SchemeInfoPCB.layerStrategies)
            count += p.executionSide == side && p.layerType == type;
        return count;
    }
    static bool markedChanged() { return ProjectManager::getInstance().getIsProjectChanged(); }
    static void unmark() { ProjectManager::getInstance().setIsProjectChanged(false); }

    // The cards of the page (a rebuild takes the old ones out of it at
    // once).
    QList<QFrame*> cards() const
    {
        return page->findChildren<QFrame*>(QStringLiteral("strategyCard"));
    }
    QList<int> cardTypes() const
    {
        QList<int> types;
        for (const QFrame* card : cards())
            types.append(card->property("pcbLayerType").toInt());
        return types;
    }
    QFrame* card(Layer type) const
    {
        for (QFrame* c : cards())
            if (c->property("pcbLayerType").toInt() == static_cast<int>(type))
                return c;
        return nullptr;
    }
    // The "Show current layer only" switch of a card.
    static QCheckBox* layerOnlySwitch(QFrame* card)
    {
        if (!card)
            return nullptr;
        for (QCheckBox* box : card->findChildren<QCheckBox*>())
            if (box->property("currentLayerOnlyKey").isValid())
                return box;
        return nullptr;
    }
    // The user pressing and releasing the space bar on a switch.
    static void press(QCheckBox* box)
    {
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Space);
    }
    template <typename T = QWidget> T* named(const char* name) const
    {
        return page->findChild<T*>(QString::fromLatin1(name));
    }
    // Shows the page, which refreshes it, and lets the deferred steps of the
    // show run.
    void show()
    {
        page->show();
        ASSERT_TRUE(testwait::pumpUntil("the page shown", [this] { return page->isVisible(); }));
        ASSERT_TRUE(testwait::pumpPastTimers(0));
    }

    std::unique_ptr<PCBStrategyWidget> page;
};
