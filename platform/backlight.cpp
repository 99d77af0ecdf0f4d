/*
 * Creates the backlight folder only under a desktop target root.
 */
#include "backlight.h"

#include "targetroot.h"

#include <QDir>

void prepareBacklight()
{
    if (targetRoot().isEmpty())
        return;
    QDir().mkpath(targetPath(QStringLiteral("/sys/class/backlight/backlight.8")));
}
