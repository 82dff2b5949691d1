// The library database and the shipped operation defaults at the program's
// first start, run in this process: an empty data folder ends with the
// seeded file, the material cache holding its machines in machine-box order
// and every operation kind's default file; a file of random bytes is kept
// under the damaged name, told once, and replaced by a fresh seeded file.
#include "app/window/BrenwickStartup.h"
#include "app/window/MainWindow.h"
#include "app/window/SingleApplication.h"
#include "library/MaterialDataCtrl.h"
#include "model/DefaultParamFiles.h"
#include "tests/app/window/RecordingPages.h"
#include "tests/support/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class LibraryFirstStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        options.startDelayMs = 0;
        options.runtimeFolder = runtime.path();
        options.pages = recording.pages();
        options.startDetached = [](const QString&, const QString&) { return true; };
        options.afterContinuation = [this](SingleApplication&, MainWindow&) {
            MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
            for (const cam_MachineInfo& machine : cache->getLstMachine())
                machines << machine.g_ID;
            materials = cache->getLstMaterialObj().size();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        };
        clearCache();
    }
    void TearDown() override
    {
        clearCache();
        // Connections stay registered for a process's life; the next run
        // has a data folder of its own.
        for (const QString& name : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(name);
    }
    static void clearCache()
    {
        MaterialDataCtrl* cache = MaterialDataCtrl::getInstance();
        cache->getLstMachine().clear();
        cache->getLstMaterial().clear();
        cache->getLstMaterialObj().clear();
        cache->getLstMaterialSpec().clear();
    }

    int run()
    {
        static char program[] = "brenwick";
        char* argv[] = {program, nullptr};
        int argc = 1;
        return brenwickMain(argc, argv, options);
    }

    QString dataDir() const { return home.path() + "/.local/share/Brenwick"; }
    QString databaseFile() const { return dataDir() + "/tovrin_library.db"; }

    QTemporaryDir home;
    QTemporaryDir runtime;
    StartupOptions options;
    RecordingPages recording;
    QStringList machines;
    int materials = 0;
};

const QStringList kSeedMachines = {"QB1", "LK1", "OV1", "OV1Pro", "DV1", "DV1ATC"};

} // namespace

TEST_F(LibraryFirstStart, AnEmptyDataFolderEndsWithTheSeededFileAndCache)
{
    ModalScript boxes;
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(QFile::exists(databaseFile()));
    EXPECT_EQ(machines, kSeedMachines);
    EXPECT_EQ(materials, 12);
    EXPECT_TRUE(boxes.boxes.empty());
}

// Every operation kind's default file is in the shipped defaults folder
// after the first start, byte for byte as the program holds it.
TEST_F(LibraryFirstStart, ShippedOperationDefaultsAreInstalled)
{
    ModalScript boxes;
    EXPECT_EQ(run(), 0);
    for (int32_t type = 0; type <= 17; ++type) {
        QFile file(dataDir() + "/configure/" + DefaultParamFiles::fileNameForType(type));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_EQ(file.readAll(), DefaultParamFiles::builtInDefaults(type));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LibraryFirstStart, AFileOfRandomBytesIsKeptToldOnceAndReplaced)
{
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    QByteArray bytes(32 * 1024, '\0');
    QRandomGenerator generator(35);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    {
        QFile file(databaseFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    ModalScript boxes;
    EXPECT_EQ(run(), 0);

    const QStringList kept =
        QDir(dataDir()).entryList({"tovrin_library.damaged-*.db"}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 1);
    QFile keptFile(dataDir() + "/" + kept.front());
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), bytes);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes.front().text.contains(kept.front()))
        << boxes.boxes.front().text.toStdString();
    EXPECT_EQ(machines, kSeedMachines);
    EXPECT_EQ(materials, 12);
}
