#ifndef USERSETTINGS_H
#define USERSETTINGS_H

class UserSettings
{
public:
    UserSettings();
};

#endif
