#pragma once

// The action bar's commands, and the delete questions it shares with the menus.

bool fctConfirmerSuppressionRV();
bool fctConfirmerSuppressionContact();
