// A page picks a cutter the way the program's tool selectors do, over the
// library the program seeds at first start, for a project in aluminium; and
// a program that opened the window ends cleanly.
#include "library/CutterLibraryStore.h"
#include "library/LibraryProvisioning.h"
#include "library/ui/CutterLibWgt.h"
#include "project/ProjectManager.h"
#include "tests/library/LibraryDbFixture.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Splits one test into two roles: when unset, the test starts its own executable again; when set,
// it runs the window as the child.
const char* const kChildMode = "BRENWICK_CUTTER_PICK_CHILD";

// Values stay empty when the query finds no row, so an empty id means the seed has no match.
struct SeedCutter
{
    QString id;
    QString materialId;
    QString materialName;
};

// A flat end mill of the seed with its aluminium cutting data.
SeedCutter aluminiumFlatEnd(librarytest::LibraryFile& file)
{
    QSqlQuery query(file.arrange());
    // The inner joins drop cutters without a cutting-data row for a listed material whose name
    // starts with "Aluminium". Of the rest, the largest diameter is taken.
    EXPECT_TRUE(query.exec(
        "SELECT c.cutterId, m.materialID, m.materialSubcategoryName FROM t_TovrinCutterList c "
        "JOIN t_TovrinCutterProperties p ON p.cutterID = c.cutterId JOIN t_MaterialList m ON "
        "m.materialID = p.materialId WHERE c.cutterCategoryId = 1 AND "
        "m.materialSubcategoryName LIKE 'Aluminium%' ORDER BY c.cutterDiameter DESC LIMIT 1"));
    SeedCutter found;
    if (query.next())
        found = {query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    file.arrange().close();
    return found;
}

} // namespace

TEST(CutterPickRoad, ASelectorPicksASeedCutterWithTheProjectsMaterialData)
{
    librarytest::LibraryFile file;
    ASSERT_NE(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Failed);
    const SeedCutter seed = aluminiumFlatEnd(file);
    ASSERT_FALSE(seed.id.isEmpty());
    ProjectManager::getInstance().resetProjectInfo();
    // A reference into the project singleton, so the two assignments below change the project's
    // own stock.
    MaterialObj& stock = ProjectManager::getInstance().getProjectInfo().stStockInfo.materialobj;
    stock.materialId = seed.materialId;
    stock.materialSubcategoryName = seed.materialName;
    CutterLibraryStore::instance().getAllToolListFromDatabase(); // this test's seeded file

    // As a toolpath card's cutter box does it.
    CutterLibWgt* library = CutterLibWgt::getInstance();
    library->set_butten_enabled(true);
    library->setPreSelectedTool(seed.id, QString());
    // exec() blocks in its own event loop, so the click has to be queued beforehand; the zero
    // timer fires once that loop runs. Without it the dialog would wait for a user.
    QTimer::singleShot(
        0, library, [library] { library->findChild<QPushButton*>("btnTxtMainChoose")->click(); });
    ASSERT_EQ(library->exec(), QDialog::Accepted);
    ASSERT_TRUE(library->isToolSelected());
    const Tool picked = library->getSelectedTool();

    Tool looked;
    // A second read of the same cutter by id supplies the expected values for the comparisons
    // below.
    ASSERT_TRUE(library->getCutterFromSql(seed.id, looked));
    EXPECT_EQ(picked.getId(), seed.id);
    EXPECT_EQ(picked.getMaterial(), seed.materialName);
    EXPECT_EQ(picked.getMaterialPropertyId(), looked.getMaterialPropertyId());
    // Two empty ids would pass the equality above, so this demands that a cutting-data row was
    // really found.
    EXPECT_FALSE(picked.getMaterialPropertyId().isEmpty());
    EXPECT_EQ(picked.getFeedrate(), looked.getFeedrate());
    EXPECT_EQ(picked.getPlungeFeedrate(), looked.getPlungeFeedrate());
    EXPECT_EQ(picked.getSpindleSpeed(), looked.getSpindleSpeed());
    EXPECT_DOUBLE_EQ(picked.getStepDown(), looked.getStepDown());
    EXPECT_DOUBLE_EQ(picked.getStepOver(), looked.getStepOver());
    EXPECT_DOUBLE_EQ(picked.getStepOverMM(), looked.getStepOverMM());
    EXPECT_EQ(picked.getCoolant(), looked.getCoolant());
    EXPECT_DOUBLE_EQ(picked.getHandleDiameter(), looked.getHandleDiameter());
    // The singleton outlives this test, so the aluminium stock is cleared for whatever runs next.
    ProjectManager::getInstance().resetProjectInfo();
}

TEST(CutterPickRoad, AProgramThatOpenedTheWindowEndsCleanly)
{
    // The child runs this same body, so the check has to come before the process start, or each
    // child would launch another.
    if (qEnvironmentVariableIsSet(kChildMode)) {
        // The child: open and close the window inside the event loop, then
        // quit; the window must be gone before the application is.
        librarytest::LibraryFile file;
        ASSERT_NE(LibraryProvisioning().ensure().status, LibraryProvisioning::Status::Failed);
        // QPointer turns null when its object is destroyed, so it can be read after the loop has
        // ended.
        QPointer<CutterLibWgt> window;
        // Queued so that it runs inside exec(); a quit() called before the loop starts would have
        // no effect.
        QTimer::singleShot(0, qApp, [&window] {
            window = CutterLibWgt::getInstance();
            window->show();
            window->close();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        std::printf("window %s\n", window.isNull() ? "deleted" : "alive");
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildMode, "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    // The filter has to match this test's suite and name. After a rename it would select nothing,
    // and the missing "window deleted" text would fail the parent.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CutterPickRoad.AProgramThatOpenedTheWindowEndsCleanly"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // A crash during shutdown shows up here; the exit code has meaning only after a normal exit.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("window deleted")) << output.toStdString();
}
