#ifndef QUIETDEBUG_H
#define QUIETDEBUG_H

// Keeps the program's debug lines out of a test's output (they would fill
// QtTest's message limit); every other message goes on to the handler that was
// in place before. A style sheet that Qt cannot parse fails the running test: its
// QCssParser warning would otherwise go unseen among the program's output.
void dropDebugLines();
// Puts that handler back.
void keepDebugLines();

#endif // QUIETDEBUG_H
