#pragma once

#include <QStringList>

// What the running instance does when Corvane is launched again.

// The arguments of a second launch (after the program's name). Without any,
// or with ones it does not act on, the window comes forward.
void subArgumentsRecus(const QStringList& arguments);
