/*
 * Gathers the settings declarations of the link, ad and server subsystems.
 */
#include "app/GameSettings.h"

#include "ads/AdSettings.h"
#include "bridge/LinkSettings.h"
#include "startup/ServerSettings.h"

void DeclareGameSettings() {
  LinkSettings::declare();
  AdSettings::declare();
  ServerSettings::declare();
}
