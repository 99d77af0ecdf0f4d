#include "workingtimer.h"

WorkingTimer::WorkingTimer() {}
