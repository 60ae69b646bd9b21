/*
 * Passes the command line unchanged to GameMain, whose return value becomes the exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return GameMain(argc, argv); }
