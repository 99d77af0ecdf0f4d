#ifndef SAVEERROR_H
#define SAVEERROR_H

#include <QString>

// Tells the operator that a store file could not be written: a non-modal error
// message with its OK button. The stores are also written from the remote
// server's thread; the message is then handed to the GUI thread.
void showSaveError(const QString &text);

#endif
