#ifndef WORKSETTINGS_H
#define WORKSETTINGS_H

class WorkSettings
{
public:
    WorkSettings();
};

#endif
