// The main of every client test program: the client's own application object (widgets need one;
// its error guard is the program's; the offscreen platform comes from the test's environment) for
// the whole run.
#include "shell/application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    core::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
