/*
 * Prepares the process before GoogleTest initialises, then turns the result into an exit code.
 */
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    brenwick::test::prepareTestProcess(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return brenwick::test::testProgramExit(RUN_ALL_TESTS());
}
