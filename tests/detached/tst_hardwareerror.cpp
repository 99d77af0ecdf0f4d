#include "hardwareerror.h"
#include "modalwatch.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QLabel>
#include <QtTest>

// The rate-limited error popup under a clock of the test's own: each step of a
// case sets the time and (optionally after resetState) a code, then calls
// displayError; the messages that came up are compared in order.
class TestHardwareError : public QObject
{
    Q_OBJECT
private slots:
    void messagesByCodeAndTime_data();
    void messagesByCodeAndTime();
    void nothingWithoutEntriesOrCode();

private:
    TestRoot root;
};

namespace
{
const uint64_t BASE = 1000000000;
}

void TestHardwareError::messagesByCodeAndTime_data()
{
    // A step is "SECONDS:CODE", or "SECONDS:r:CODE" with resetState() first.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("same code again") << QStringList{"0:3", "1:3", "200:3"} << QStringList{"E3"};
    QTest::newRow("new code within the minute is only marked seen")
        << QStringList{"0:3", "10:5", "100:5"} << QStringList{"E3"};
    QTest::newRow("back through 0 after the minute")
        << QStringList{"0:3", "10:5", "20:0", "70:5"} << QStringList{"E3", "E5"};
    QTest::newRow("the minute ends strictly after 60 s")
        << QStringList{"0:3", "20:0", "60:5", "61:0", "62:5"} << QStringList{"E3", "E5"};
    QTest::newRow("resetState keeps the minute running")
        << QStringList{"0:3", "10:r:3", "61:r:3"} << QStringList{"E3", "E3"};
    QTest::newRow("code beyond the entries is ignored and arms nothing")
        << QStringList{"0:9", "1:3", "2:0", "3:200"} << QStringList{"E3"};
}

void TestHardwareError::messagesByCodeAndTime()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    HardwareError popup;
    uint64_t now = BASE;
    popup.setClock([&now] { return now; });
    for (int k = 1; k <= 5; ++k)
        popup.addError(QString("E%1").arg(k), k == 1 ? ":/image/too_much.png" : QString());

    QStringList seen;
    int rearmed = 0;
    ModalWatch watch("ErrorMessage", [&](QWidget *w) {
        seen << w->findChild<QLabel *>("label")->text();
        clickChild(w, "pushButton_4");
    });
    watch.repeat(true);
    lastUserEventOccurred = 0;
    for (const QString &step : steps) {
        const QStringList f = step.split(':');
        now = BASE + f.first().toULongLong();
        if (f.size() == 3)
            popup.resetState();
        popup.setErrorCode(uint8_t(f.last().toInt()));
        const int before = seen.size();
        popup.displayError();
        // Each message re-arms the screen saver from the time it was closed.
        if (seen.size() > before) {
            QCOMPARE(uint64_t(lastUserEventOccurred), now + uint64_t(settings->getScreenSaverTime()));
            ++rearmed;
        }
    }
    QCOMPARE(seen, shown);
    QCOMPARE(rearmed, shown.size());
}

void TestHardwareError::nothingWithoutEntriesOrCode()
{
    HardwareError popup;
    ModalWatch watch("ErrorMessage", [](QWidget *w) { w->close(); });
    popup.displayError();
    popup.setErrorCode(1);
    popup.displayError();
    QVERIFY(!watch.seen());
}

QTEST_MAIN(TestHardwareError)
#include "tst_hardwareerror.moc"
