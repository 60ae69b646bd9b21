// The process entry: start-up, the main loop and shutdown.
#pragma once

int GameMain(int argc, char** argv);
