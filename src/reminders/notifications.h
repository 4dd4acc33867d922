#pragma once

#include "reminders/rappels.h"

#include <vector>

// Gives reminders to the user: one desktop notification each (the
// freedesktop Notifications service on the session bus), one listing them
// all when more than three fall at once. Without a notification service the
// tray's message bubble takes them; without a tray, the badge window. Never
// waits for the desktop: the calls are asynchronous.
void annoncerBureau(const std::vector<Annonce>& annonces);

// How many of our notifications the service has answered with its id (their
// "Voir" can be acted on from then on).
int fctNotificationsSuivies();

// The service's object, for tests that watch the calls.
inline constexpr const char* SERVICE_NOTIFICATIONS = "org.freedesktop.Notifications";
inline constexpr const char* CHEMIN_NOTIFICATIONS = "/org/freedesktop/Notifications";
