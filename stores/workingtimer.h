#ifndef WORKINGTIMER_H
#define WORKINGTIMER_H

class WorkingTimer
{
public:
    WorkingTimer();
};

#endif
