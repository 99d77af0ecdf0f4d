#include "translator.h"

translator::translator(QObject *parent) : QObject(parent) {}
