#include "glasselementslist.h"

GlassElementsList::GlassElementsList() {}
