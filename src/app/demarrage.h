#pragma once

// The start of the program: the checks the load step makes.

// False when another Corvane already runs for this session.
bool fctPremiereInstance();
// Finds whether a sound device exists, for the start and reminder sounds.
void subTesterSon();
