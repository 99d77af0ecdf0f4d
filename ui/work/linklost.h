#ifndef LINKLOST_H
#define LINKLOST_H

// The controller link counts as lost after six status polls in a row without answer.
bool linkIsLost();

// Shows "Comunicarion error.\nPerform machine restart." without waiting, unless
// that message is already on screen; records that it was given in this run.
void showLinkLostMessage();

#endif // LINKLOST_H
