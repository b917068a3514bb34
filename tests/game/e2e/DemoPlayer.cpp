/*
 * Hands the command line to the demo player's program and returns its exit status.
 */
#include "DemoReplay.h"

int main(int argc, char** argv)
{
    return VornTest::DemoReplay::PlayerMain(argc, argv);
}
