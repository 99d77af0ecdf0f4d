#include "glasselement.h"

GlassElement::GlassElement() {}
