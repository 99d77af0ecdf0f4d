#include "linklost.h"

#include "utils.h"
#include "vars.h"

#include <QCoreApplication>

bool linkIsLost()
{
    return serialComunicationError > 5;
}

void showLinkLostMessage()
{
    if (displayError)
        return;
    displayError = true;
    comunicationErrorDisplayed = true;
    DisplayError(QCoreApplication::translate("MainWindow", "Comunicarion error.\nPerform machine restart."), "", false,
                 true, false);
}
