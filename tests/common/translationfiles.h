#ifndef TRANSLATIONFILES_H
#define TRANSLATIONFILES_H

#include <QString>

// Compiles the translation source `ts` into the Qt translation file `qm` with the
// installed lrelease; true when the file was written.
bool compileTranslation(const QString &ts, const QString &qm);

// A translation source kept with the tests (tests/<area>/translations/<name>).
QString testTranslationSource(const QString &area, const QString &name);

#endif
