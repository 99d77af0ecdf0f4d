#ifndef LINKLOST_H
#define LINKLOST_H

// The controller link counts as lost after six status polls in a row without answer.
bool linkIsLost();

// Shows "Comunicarion error.\nPerform machine restart." without waiting, unless
// that message is already on screen; records that it was given in this run. The
// text is translated in `context`, the class name of the screen that shows it.
void showLinkLostMessage(const char *context);

// Closes that message if it is still on screen, not yet acknowledged.
void closeLinkLostMessage();

#endif // LINKLOST_H
