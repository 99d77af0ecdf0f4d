/*
 * Drives the chooser between the release and shaft procedures as a test. Each data row sets the
 * lid and glass globals, taps a tile or its caption, then counts visible top-level windows: either
 * one non-modal ErrorMessage with the expected text or exactly one new screen, with the chooser
 * still shown. The second test checks that canStartRemoteRecipe is cleared while the chooser
 * exists and holds its earlier value once the chooser is deleted. cleanup puts the globals back to
 * a ready machine and removes every window, so each row starts from no windows.
 */
#include "modalwatch.h"
#include "screenprobe.h"
#include "selectreleaseortree.h"
#include "testroot.h"
#include "vars.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

// The release-or-shaft chooser: the lid and glass checks in front of the two
// procedures, and remote starts held off while it exists.
class TestSelectReleaseOrTree : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void checksBeforeOpening_data();
    void checksBeforeOpening();
    void remoteStartsGivenBack_data();
    void remoteStartsGivenBack();

private:
    TestRoot root;
};

// Windows are closed and deleted here so that the top-level window counts in the next row start
// from zero; machineOpen true with no glass is the state in which the chooser opens its screens.
void TestSelectReleaseOrTree::cleanup()
{
    closeAllWindows();
    deleteAllWindows();
    clearQueue();
    machineOpen = true;
    glassPresence = false;
}

void TestSelectReleaseOrTree::checksBeforeOpening_data()
{
    QTest::addColumn<bool>("lidClosed");
    QTest::addColumn<bool>("glass");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message"); // empty: no message
    QTest::addColumn<QString>("opens");   // empty: nothing opens
    const QString lid = "Close the machine before start working.";
    const QString glass = "Remove glass before start working.";
    // label_3 and label_12 lead to TreeCleaning. The first shaft row has both the lid open and
    // glass present and still expects the lid message, so the lid check is taken before the glass
    // check.
    for (const char *t : {"label_3", "label_12"}) {
        QTest::addRow("lid open and glass, %s", t) << false << true << t << lid << "";
        QTest::addRow("glass, %s", t) << true << true << t << glass << "";
        QTest::addRow("ready, %s", t) << true << false << t << ""
                                      << "TreeCleaning";
    }
    // label_2 and label_10 lead to ReleaseBlade; here the lid row has no glass, so only the lid
    // check can fire.
    for (const char *t : {"label_2", "label_10"}) {
        QTest::addRow("lid open, %s", t) << false << false << t << lid << "";
        QTest::addRow("glass, %s", t) << true << true << t << glass << "";
        QTest::addRow("ready, %s", t) << true << false << t << ""
                                      << "ReleaseBlade";
    }
}

void TestSelectReleaseOrTree::checksBeforeOpening()
{
    QFETCH(bool, lidClosed);
    QFETCH(bool, glass);
    QFETCH(QString, trigger);
    QFETCH(QString, message);
    QFETCH(QString, opens);
    // machineOpen is set from the lidClosed column: true is the closed, ready lid, as cleanup's
    // default shows.
    machineOpen = lidClosed;
    glassPresence = glass;
    QPointer<SelectReleaseOrTree> chooser = new SelectReleaseOrTree(nullptr);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    clickChild(chooser, trigger.toLatin1().constData());

    const QList<QWidget *> messages = visibleWindowsOf("ErrorMessage");
    QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(messages[0]->findChild<QLabel *>("label")->text(), message);
        QVERIFY(!messages[0]->isModal());
    }
    // Every other visible window counts, so a screen opened behind a message, or two screens,
    // fails the row.
    int others = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != chooser && !w->inherits("ErrorMessage"))
            ++others;
    QCOMPARE(others, opens.isEmpty() ? 0 : 1);
    if (!opens.isEmpty()) {
        QCOMPARE(visibleWindowsOf(opens.toLatin1().constData()).size(), 1);
        QVERIFY(visibleWindowsOf(opens.toLatin1().constData())[0]->testAttribute(Qt::WA_DeleteOnClose));
    }
    // The chooser stays usable beneath.
    QVERIFY(chooser && chooser->isVisible());
}

void TestSelectReleaseOrTree::remoteStartsGivenBack_data()
{
    QTest::addColumn<bool>("before");
    QTest::newRow("home window idle") << true;
    QTest::newRow("another screen holds them off") << false;
}

void TestSelectReleaseOrTree::remoteStartsGivenBack()
{
    QFETCH(bool, before);
    // The value the chooser finds when built; the false row checks that closing the chooser does
    // not turn remote starts on.
    canStartRemoteRecipe = before;
    machineOpen = true;
    glassPresence = false;
    QPointer<SelectReleaseOrTree> chooser = new SelectReleaseOrTree(nullptr);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    // Held off as soon as the chooser is built and shown, before any tap.
    QVERIFY(!canStartRemoteRecipe);
    clickChild(chooser, "label_12");
    QCOMPARE(visibleWindowsOf("TreeCleaning").size(), 1);
    clickChild(chooser, "pushButton_4");
    // Closing only posts a deferred delete because of WA_DeleteOnClose; flushing it destroys the
    // chooser, so the value checked below is the one left after its deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(chooser.isNull());
    // Back to what it was, with the shaft cleaning still on screen.
    QCOMPARE(bool(canStartRemoteRecipe), before);
    QCOMPARE(visibleWindowsOf("TreeCleaning").size(), 1);
    // Left true for the tests that follow, whatever the row set.
    canStartRemoteRecipe = true;
}

QTEST_MAIN(TestSelectReleaseOrTree)
#include "tst_selectreleaseortree.moc"
