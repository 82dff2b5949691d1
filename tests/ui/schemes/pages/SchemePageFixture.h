/*
 * Copies the open project's info before a test body runs and writes it back afterwards, so tests
 * can edit the project's lists directly through project(). The constructor also puts a counting
 * recommender into the static slot of BasePathItemWgt, and the destructor clears it. A test
 * usually builds a page with makePage, drives it by button clicks or page calls, then reads
 * titles, boxes, the changed flag or the project lists. The project and the recommender slot are
 * shared by the whole process, so two fixtures must not be alive at once.
 */
#pragma once
// A scheme page shown on its own over the open project, which each test
// leaves as it found it; boxes are answered through the modal seam and
// recorded, the relief cards' recommender answers from the test.

#include "tests/support/ModalScript.h"

#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/cards/BasePathItemWgt.h"
#include "ui/schemes/cards/PathControlHeaderWgt.h"

#include "project/ProjectManager.h"
#include "recommend/ToolRecommendationStatus.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace schemepagetest {

inline Tool tool(const QString& id, const QString& name = QStringLiteral("cutter"))
{
    Tool made;
    made.setId(id);
    made.setToolName(name);
    return made;
}

// A recommender answer of one cutter.
inline ToolRecommendationResponse recommending(const Tool& cutter)
{
    ToolRecommendationResponse answer;
    answer.status = ToolRecommendationStatus::Success;
    RecommendedToolResult result;
    result.tool = cutter;
    result.alternatives = {cutter};
    answer.results = {result};
    return answer;
}

class SchemePageFixture : public ::testing::Test
{
protected:
    // The copy is taken before the constructor body runs. The flag is then cleared, so changed()
    // reports what the test itself caused.
    SchemePageFixture() : saved(project())
    {
        ProjectManager::getInstance().setIsProjectChanged(false);
        // The lambda captures this, so the destructor has to take it out again. The cutter's id
        // carries the stage: "finishing" gives "rec-finishing".
        BasePathItemWgt::setRecommendationSource([this](const QString&, const QString& stage) {
            ++recommendations;
            return recommending(tool(QStringLiteral("rec-") + stage, stage));
        });
    }
    ~SchemePageFixture() override
    {
        BasePathItemWgt::setRecommendationSource(nullptr);
        project() = saved;
        ProjectManager::getInstance().setIsProjectChanged(false);
    }

    static ProjectInfo& project() { return ProjectManager::getInstance().getProjectInfo(); }
    static bool changed() { return ProjectManager::getInstance().getIsProjectChanged(); }

    // The page, shown, starting new cards on `ids`.
    std::unique_ptr<SchemeStepWidget> makePage(SchemeType scheme, PathType kind,
                                               bool finishing = false,
                                               std::vector<std::string> ids = {"m1"})
    {
        SchemeStepConfig config;
        config.schemeType = scheme;
        config.pathType = kind;
        config.finishing = finishing;
        // The size is read before the ids are moved away on the next line; in the other order the
        // count would come from a moved-from vector.
        config.initialObjectCount = static_cast<int>(ids.size());
        config.initialMeshIds = std::move(ids);
        auto page = std::make_unique<SchemeStepWidget>(config, nullptr);
        page->resize(360, 900);
        page->show();
        return page;
    }

    static void clickAdd(SchemeStepWidget& page)
    {
        QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("btnTxtAddPath")),
                          Qt::LeftButton);
    }
    static PathControlHeaderWgt* headerOf(QWidget* card)
    {
        return card->findChild<PathControlHeaderWgt*>(QStringLiteral("widget_knifePathContr"));
    }
    static QStringList titles(const SchemeStepWidget& page)
    {
        QStringList shown;
        for (QWidget* card : page.schemeItems())
            shown << headerOf(card)->getTitle();
        return shown;
    }
    // Presses the card's delete button and confirms.
    void deleteCard(QWidget* card)
    {
        // The answer is set before the click because mouseClick returns after the button's handler
        // has run, and the box is raised in there.
        boxes.answer(QMessageBox::Ok);
        QTest::mouseClick(headerOf(card)->findChild<QPushButton*>(QStringLiteral("btnImgDelPath")),
                          Qt::LeftButton);
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const ModalSeam::BoxRecord& box : boxes.boxes)
            texts << box.text;
        return texts;
    }

    ModalScript boxes;
    int recommendations = 0;

private:
    ProjectInfo saved;
};

} // namespace schemepagetest
