#include "linklost.h"

#include "utils.h"
#include "vars.h"

#include <QCoreApplication>

bool linkIsLost()
{
    return serialComunicationError > 5;
}

namespace {
// The message in the context of each screen that shows it, for the translation tools.
[[maybe_unused]] const char *const linkLostTexts[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Comunicarion error.\nPerform machine restart."),
    QT_TRANSLATE_NOOP("AnomalyWorking", "Comunicarion error.\nPerform machine restart."),
    QT_TRANSLATE_NOOP("CustomCleaningRunning", "Comunicarion error.\nPerform machine restart."),
    QT_TRANSLATE_NOOP("ReleaseBlade", "Comunicarion error.\nPerform machine restart."),
};
} // namespace

void showLinkLostMessage(const char *context)
{
    if (displayError)
        return;
    displayError = true;
    comunicationErrorDisplayed = true;
    DisplayError(QCoreApplication::translate(context, "Comunicarion error.\nPerform machine restart."), "", false,
                 true, false);
}
