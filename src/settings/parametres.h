#pragma once

// Reads the settings and builds the agenda rows.
void subChargerParametres();
