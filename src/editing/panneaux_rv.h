#pragma once

// The appointment entry panels.
void subVoirRV(int slot);
