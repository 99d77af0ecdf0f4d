#include "recipeelementlist.h"

RecipeElementList::RecipeElementList(const QString &) {}
