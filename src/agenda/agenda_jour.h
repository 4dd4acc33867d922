#pragma once

// The day agenda: 24 hour rows and the overflow entries.

// Builds agenda rows 1..23, planning cells 1..23 and overflow entries 1..10.
void subCreerLignes();
// No row selected, the selection mark on none, the hour back to 8.
void subInitAgenda();
void subRemplirAgenda();
