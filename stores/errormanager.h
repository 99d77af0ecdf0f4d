#ifndef ERRORMANAGER_H
#define ERRORMANAGER_H

class ErrorManager
{
public:
    ErrorManager();
};

#endif
