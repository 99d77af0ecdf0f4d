#include "linklost.h"

#include "errormessage.h"
#include "utils.h"
#include "vars.h"

#include <QCoreApplication>
#include <QPointer>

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

// The message last shown, while it is on screen.
QPointer<ErrorMessage> shownMessage;
} // namespace

void showLinkLostMessage(const char *context)
{
    if (displayError)
        return;
    displayError = true;
    comunicationErrorDisplayed = true;
    shownMessage = DisplayError(QCoreApplication::translate(context, "Comunicarion error.\nPerform machine restart."),
                                "", false, true, false);
}

void closeLinkLostMessage()
{
    if (shownMessage && shownMessage->isVisible())
        shownMessage->close();
}
