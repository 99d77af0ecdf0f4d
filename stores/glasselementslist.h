#ifndef GLASSELEMENTSLIST_H
#define GLASSELEMENTSLIST_H

class GlassElementsList
{
public:
    GlassElementsList();
};

#endif
