#ifndef GLASSELEMENT_H
#define GLASSELEMENT_H

class GlassElement
{
public:
    GlassElement();
};

#endif
