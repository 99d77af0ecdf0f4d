#ifndef TRANSLATOR_H
#define TRANSLATOR_H

#include <QObject>

class translator : public QObject
{
    Q_OBJECT
public:
    explicit translator(QObject *parent = nullptr);
};

#endif
