/*
 * Runs the gtest suite under a QCoreApplication, without widgets, so both hooks have nothing to
 * do.
 */
#include "Hooks.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kavro::test {
void ResetTestHooks() {}
void CleanUpWindows() {}
} // namespace kavro::test

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
