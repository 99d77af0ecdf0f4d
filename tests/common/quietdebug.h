#ifndef QUIETDEBUG_H
#define QUIETDEBUG_H

// Keeps the program's debug lines out of a test's output (they would fill
// QtTest's message limit); every other message goes on to the handler that was
// in place before.
void dropDebugLines();
// Puts that handler back.
void keepDebugLines();

#endif // QUIETDEBUG_H
