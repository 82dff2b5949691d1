#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    brenwick::test::prepareTestProcess(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    // Listing tests must work without a display (CTest discovers them so).
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // As the program starts: every view context shares its objects.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return brenwick::test::testProgramExit(RUN_ALL_TESTS());
}
