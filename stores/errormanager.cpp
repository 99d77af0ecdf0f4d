#include "errormanager.h"

ErrorManager::ErrorManager() {}
