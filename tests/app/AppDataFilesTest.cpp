#include "base/AppPaths.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <gtest/gtest.h>

// The build puts the application font below the data folder beside every
// program that reads it; start-up and the viewport text find it there.
TEST(AppDataPath, ApplicationFontIsAssembledBesideTheProgram)
{
    const QString font = appFontPath();
    EXPECT_TRUE(font.startsWith(QString::fromUtf8(getAppDataPath("fonts/"))));
    ASSERT_TRUE(QFileInfo(font).isFile()) << font.toStdString();
    const int id = QFontDatabase::addApplicationFont(font);
    ASSERT_GE(id, 0);
    EXPECT_FALSE(QFontDatabase::applicationFontFamilies(id).isEmpty());
    QFontDatabase::removeApplicationFont(id);
}
