// Runs window tests on Qt's offscreen platform, with unscaled pixels and the
// program's own fonts, as the program itself starts.
#include "foundation/platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication::SetScaleFactor(1);
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
