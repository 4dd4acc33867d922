#pragma once

// Runs the whole program: one instance, the main window, the event loop.
int lancerCorvane(int argc, char** argv);
