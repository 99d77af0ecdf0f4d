/*
 * ModalWatch polls the top-level widgets every 20 ms from its own timer, so it also fires inside
 * the nested loop of exec(). clickChild presses a named child, and clickAndReadMessage pairs it
 * with a watch to capture and close the message that follows.
 */
#include "modalwatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QtTest>

ModalWatch::ModalWatch(const char *name, std::function<void(QWidget *)> act)
    : className(name), action(std::move(act)), timer(new QTimer(this))
{
    connect(timer, &QTimer::timeout, this, &ModalWatch::poll);
    timer->start(20);
}

ModalWatch::~ModalWatch() = default;

void ModalWatch::poll()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // `last` skips the dialog just handled, which matters when repeating.
        if (!w->isVisible() || w == last.data() || !w->inherits(className.toLatin1().constData()))
            continue;
        last = w;
        ++hits;
        // The timer is stopped before the action runs, so a modal loop opened by the action does
        // not fire this watch again.
        if (!repeating)
            timer->stop();
        action(w);
        // At most one widget is handled per tick.
        return;
    }
}

void clickChild(QWidget *parent, const char *name)
{
    QWidget *child = parent->findChild<QWidget *>(name);
    // On a missing child, QVERIFY2 fails the test and returns before any click.
    QVERIFY2(child, name);
    if (auto *button = qobject_cast<QAbstractButton *>(child))
        button->click();
    else
        QTest::mouseClick(child, Qt::LeftButton);
}

QString clickAndReadMessage(QWidget *parent, const char *name)
{
    QString text;
    // The watch lives only for the click. If no message opens during it, the text stays empty.
    ModalWatch watch("ErrorMessage", [&text](QWidget *m) {
        if (QLabel *label = m->findChild<QLabel *>("label"))
            text = label->text();
        m->close();
    });
    clickChild(parent, name);
    return text;
}
