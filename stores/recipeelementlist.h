#ifndef RECIPEELEMENTLIST_H
#define RECIPEELEMENTLIST_H

#include <QString>

class RecipeElementList
{
public:
    explicit RecipeElementList(const QString &type);
};

#endif
