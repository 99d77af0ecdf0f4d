/*
 * Keeps error texts by code and turns the latest stored code into a popup in displayError, which
 * is rate-limited by the settable clock.
 */
#include "hardwareerror.h"

#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <ctime>

namespace
{
const uint64_t MESSAGE_INTERVAL_S = 60;
}

HardwareError::HardwareError() : now([] { return uint64_t(time(nullptr)); }) {}

void HardwareError::addError(QString value, QString resource)
{
    listError.push_back(value);
    listResoruce.push_back(resource);
}

void HardwareError::setErrorCode(unsigned char value)
{
    actualErrorCode = value;
}

void HardwareError::resetState()
{
    actualErrorCode = 0;
    previousErrorCode = 0;
}

void HardwareError::setClock(std::function<uint64_t()> clock)
{
    now = std::move(clock);
}

void HardwareError::displayError()
{
    // The atomic code is read once, so the checks and the lookup see the same value; entry k-1
    // holds code k.
    const uint8_t code = actualErrorCode;
    if (code != 0 && code != previousErrorCode) {
        // With two texts added, code 3 is only logged.
        if (code > listError.size()) {
            qDebug() << "HardwareError: codice errore" << code << "senza testo, ignorato";
        } else if (now() > lastErrorNotification) {
            lastErrorNotification = now() + MESSAGE_INTERVAL_S;
            DisplayError(listError[code - 1], listResoruce[code - 1], true, true, false);
            // The popup also sets lastUserEventOccurred to a screen-saver delay past now.
            lastUserEventOccurred = now() + uint64_t(settings->getScreenSaverTime());
        }
    }
    previousErrorCode = actualErrorCode;
}
