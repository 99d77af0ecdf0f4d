#include "usersettings.h"

UserSettings::UserSettings() {}
