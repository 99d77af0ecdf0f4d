#ifndef RECIPEELEMENT_H
#define RECIPEELEMENT_H

#include <QtGlobal>

// A recipe's change stamp as kept beside the recipe index.
class RecipeElement
{
public:
    RecipeElement() = default;

    quint32 lastUpdateDate = 0;
};

#endif
