/*
 * Builds and shows the home window, closing any active modal once events run; ownTicks stops one
 * direct-child QTimer it finds.
 */
#include "homewindow.h"

#include "mainwindow.h"

#include <QApplication>
#include <QTimer>

MainWindow *makeHomeWindow(bool ownTicks)
{
    QTimer::singleShot(0, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
    MainWindow *home = new MainWindow(nullptr);
    home->show();
    if (ownTicks)
        home->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly)->stop();
    return home;
}
