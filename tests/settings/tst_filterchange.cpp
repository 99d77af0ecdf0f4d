/*
 * Tests the filter-change screen: the worked and remaining hours it shows against a 100-hour
 * filter life, and what NEW and back do. When the screen is built with false (from the home
 * window), NEW only sets the global changefilter and closes, leaving the reset to the home window;
 * when built with true (from the settings), NEW resets machineLife's filter time at once and the
 * screen stays open. Every test starts from a zero filter time and changefilter false.
 */
#include "filterchange.h"
#include "testroot.h"
#include "vars.h"
#include "workingtimer.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TestFilterChange : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void figures_data();
    void figures();
    void newFromHomeLeavesResetToTheHome();
    void backFromHomeKeepsTheHours();
    void newFromSettingsResetsAtOnce();
    void doubleTapClosesOnce();

private:
    // The filter time is driven through pump time; as the figures test shows, adding s seconds of
    // pump time here gives a filter time of s seconds.
    void setFilterSeconds(uint32_t s)
    {
        machineLife->resetFilterTime();
        if (s)
            machineLife->addTimePump(s, 15);
    }
    TestRoot root;
};

void TestFilterChange::init()
{
    setFilterSeconds(0);
    changefilter = false;
}

void TestFilterChange::figures_data()
{
    QTest::addColumn<uint>("seconds");
    QTest::addColumn<QString>("worked");
    QTest::addColumn<QString>("left");
    QTest::newRow("new filter") << 0u << "0:00" << "100:00";
    QTest::newRow("under a minute") << 59u << "0:00" << "100:00";
    // Times are shown in whole minutes, rounded down: 43500 s is 725 min, shown as 12:05, and 6000
    // − 725 = 5275 min is left, shown as 87:55.
    QTest::newRow("725 minutes") << 43500u << "12:05" << "87:55";
    // 359999 s rounds down to 5999 min (99:59), which leaves 1 minute.
    QTest::newRow("last second") << 359999u << "99:59" << "0:01";
    QTest::newRow("100 hours") << 360000u << "100:00" << "0:00";
    // 400000 s is 6666 min, shown as 111:06; the remaining time does not go below 0:00.
    QTest::newRow("beyond") << 400000u << "111:06" << "0:00";
}

void TestFilterChange::figures()
{
    QFETCH(uint, seconds);
    QFETCH(QString, worked);
    QFETCH(QString, left);
    setFilterSeconds(seconds);
    FilterChange f(nullptr, true);
    QCOMPARE(f.findChild<QLabel *>("label_working_hour")->text(), "Working Hour: " + worked + " [h:mm]");
    QCOMPARE(f.findChild<QLabel *>("label_remaning_hour")->text(), "Remaining Hour: " + left + " [h:mm]");
}

// Closes the modal question that NEW shows when opened from the home window.
static void answerQuestionSoon()
{
    // The click below does not return while the modal question runs its own event loop, so the
    // question is closed from a timer; it is closed without pressing either of its buttons.
    QTimer::singleShot(100, [] {
        if (QWidget *m = QApplication::activeModalWidget())
            m->close();
    });
}

void TestFilterChange::newFromHomeLeavesResetToTheHome()
{
    setFilterSeconds(400000);
    QPointer<FilterChange> f = new FilterChange(nullptr, false);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    answerQuestionSoon();
    QTest::mouseClick(f->findChild<QPushButton *>("pushButton_6"), Qt::LeftButton);
    QTRY_VERIFY(f.isNull());
    QVERIFY(changefilter);
    // The filter time is unchanged: NEW only set changefilter.
    QCOMPARE(machineLife->getFilter(), uint64_t(400000)); // the home window resets it
}

void TestFilterChange::backFromHomeKeepsTheHours()
{
    setFilterSeconds(400000);
    changefilter = true;
    QPointer<FilterChange> f = new FilterChange(nullptr, false);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    QTest::mouseClick(f->findChild<QPushButton *>("pushButton_5"), Qt::LeftButton);
    QTRY_VERIFY(f.isNull());
    // Back clears a changefilter flag left set by an earlier NEW.
    QVERIFY(!changefilter);
    QCOMPARE(machineLife->getFilter(), uint64_t(400000));
}

void TestFilterChange::newFromSettingsResetsAtOnce()
{
    setFilterSeconds(400000);
    FilterChange f(nullptr, true);
    f.show();
    // A second NEW on the settings screen gives the same zeroed result and keeps the screen open.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(f.findChild<QPushButton *>("pushButton_6"), Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(machineLife->getFilter(), uint64_t(0));
        QCOMPARE(f.findChild<QLabel *>("label_working_hour")->text(), QString("Working Hour: 0:00 [h:mm]"));
        QCOMPARE(f.findChild<QLabel *>("label_remaning_hour")->text(), QString("Remaining Hour: 100:00 [h:mm]"));
    }
}

void TestFilterChange::doubleTapClosesOnce()
{
    QPointer<FilterChange> f = new FilterChange(nullptr, false);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    int destroyed = 0;
    connect(f, &QObject::destroyed, [&] { ++destroyed; });
    QPushButton *back = f->findChild<QPushButton *>("pushButton_5");
    QPushButton *newButton = f->findChild<QPushButton *>("pushButton_6");
    // Back runs at once and closes the screen; NEW is queued only if the screen still exists, so
    // it would arrive after the close has begun.
    QMetaObject::invokeMethod(back, "click");
    if (f)
        QMetaObject::invokeMethod(newButton, "click", Qt::QueuedConnection);
    QTRY_VERIFY(f.isNull());
    // The pause lets any queued click or deferred delete run before the screen's destruction is
    // counted.
    QTest::qWait(200);
    QCOMPARE(destroyed, 1);
    // The queued NEW had no effect, so changefilter stays false.
    QVERIFY(!changefilter);
}

QTEST_MAIN(TestFilterChange)
#include "tst_filterchange.moc"
