#pragma once

// The main() of a test executable that runs on the app's own Application, so its unhandled-error guard is under
// test too. Include it from exactly one .cpp of the executable. Tests always run headless.

#include "platform/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    velkor::platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
