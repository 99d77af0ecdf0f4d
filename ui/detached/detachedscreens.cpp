/*
 * Helpers shared by the standalone screens: fonts, retranslation, the service box, paused
 * animations and the pressure counter. setUpServiceBox and withdrawTreePosition together set and
 * clear the global requestTreePosition; the other helpers change only what they are given.
 */
#include "detachedscreens.h"

#include "translator.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QLabel>
#include <QMovie>

void applyAppFont(std::initializer_list<QWidget *> widgets, int pointSize)
{
    // A copy, so setting the size never changes the shared font.
    QFont f = transLanguage->fontToApp;
    if (pointSize > 0)
        f.setPointSize(pointSize);
    for (QWidget *w : widgets)
        w->setFont(f);
}

void retranslateScreen(const char *screen, const std::function<void()> &retranslate,
                       const std::function<void()> &changeFont)
{
    qDebug().noquote() << QString("  <<< %1 CHANGE EVENT >>> ").arg(screen);
    qDebug().noquote() << QString(" !! Vado a lanciare il reTranslate della %1 !!! ").arg(screen);
    retranslate();
    qDebug() << "vado ad applicare il font  : " << transLanguage->fontToApp.family() << "  ai singoli elementi";
    changeFont();
    qDebug().noquote() << QString(" !! retranslate eseguita della %1 !!! ").arg(screen);
}

bool setUpServiceBox(QWidget *box)
{
    box->hide();
    requestTreePosition = false;
    if (!serviceEnable)
        return false;
    box->show();
    requestTreePosition = true;
    actualTreePosition = 0;
    return true;
}

void withdrawTreePosition(bool requested)
{
    if (requested)
        requestTreePosition = false;
}

QMovie *stillMovie(const QString &file, QLabel *label)
{
    auto *movie = new QMovie(file);
    movie->setScaledSize(label->size());
    label->setMovie(movie);
    // Started and stopped at once, so the label shows the first frame instead of staying empty.
    movie->start();
    movie->stop();
    return movie;
}

int pressionCounterOf(const _emulsionStep &step, int current)
{
    switch (step.PressionType) {
    // These are the same type codes the step editors name, and 10 is their air-flow base.
    case 127:
        return step.PressionIntensity + 10;
    case 15:
        return step.PressionIntensity;
    case 112:
        return -int(step.PressionIntensity);
    case 0:
        return 0;
    default:
        return current;
    }
}
