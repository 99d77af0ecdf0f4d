#include "worksettings.h"

WorkSettings::WorkSettings() {}
