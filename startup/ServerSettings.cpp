/*
 * Declares and reads one settings key, so both calls must spell it alike.
 */
#include "startup/ServerSettings.h"

#include "engine/platform/Settings.h"

void ServerSettings::declare() { engine::Settings::getInstance().declare("server.base_url", ""); }

std::string ServerSettings::baseUrl() { return engine::Settings::getInstance().get("server.base_url"); }
