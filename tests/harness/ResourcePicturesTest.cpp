// Every picture the code or a form names by resource path must be in the
// compiled resources: a missing one leaves its button, label or cursor blank
// without any error at run time.

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folders of the program's own code, forms and style sheets (each
// walked whole: workspace/commands with the workspace).
const char* const kSourceFolders[] = {
    "app",     "base",       "cad",      "cloud",   "geometry",  "import",   "library",
    "machine", "model",      "pcb",      "project", "recommend", "render",   "resources",
    "scene",   "simulation", "toolpath", "ui",      "widgets",   "workspace"};

bool isScannedFile(const fs::path& file)
{
    const std::string ext = file.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".ui" || ext == ".qss";
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ResourcePictures, EveryNamedPictureIsInTheResources)
{
    const fs::path root = fs::path(brenwick::test::testDataDir()).parent_path().parent_path();
    static const QRegularExpression name(
        QStringLiteral(R"(:/(images|qss|icons)/[A-Za-z0-9_./-]+\.(svg|png|gif|qss|jpg))"));

    std::set<std::string> missing;
    int named = 0;
    for (const char* folder : kSourceFolders) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << (root / folder).string();
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file() || !isScannedFile(entry.path()))
                continue;
            const QString text = QString::fromStdString(readAll(entry.path()));
            for (auto it = name.globalMatch(text); it.hasNext();) {
                const QString picture = it.next().captured(0);
                ++named;
                if (!QFile::exists(picture))
                    missing.insert(picture.toStdString() + "  (" +
                                   fs::relative(entry.path(), root).string() + ")");
            }
        }
    }

    // Guards against a scan that silently finds nothing (a moved tree).
    EXPECT_GT(named, 0);
    std::string list;
    for (const std::string& line : missing)
        list += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << "named but not in resources/brenwick.qrc.in:" << list;
}

} // namespace
