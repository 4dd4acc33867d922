#pragma once

// The week planning grid and the counts of today and of the week.

void subAfficherPlanning();
void subCompterRendezvous();
