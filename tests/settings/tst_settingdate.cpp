// Date and time against the clock stand-in ("/dev/rtc" under the test's root):
// what the window opens on, the stepping rules, and when the clock is written.

#include "settingdate.h"

#include "modalwatch.h"
#include "screenprobe.h"
#include "testroot.h"
#include "utils.h"
#include "vars.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <ctime>
#include <memory>

namespace
{

// day, month (1..12), year, hour, minute as the labels show them.
QList<int> shown(QWidget &w)
{
    // Labels are read as integers, so a label with non-numeric text would read as 0.
    QList<int> values;
    for (const char *name : {"label_day", "label_month", "label_year", "label_hour", "label_minute"})
        values << w.findChild<QLabel *>(name)->text().toInt();
    return values;
}

// Reads the clock through the same readToRtc the window uses; an empty list means the read failed.
QList<int> clockDate()
{
    unsigned char day, month, hour, minute;
    unsigned short year;
    if (!readToRtc(&day, &month, &year, &hour, &minute))
        return {};
    // readToRtc reports the month counted from 0 and the year counted from 1900, so both are
    // converted to the 1..12 and full-year form that shown() returns.
    return {day, month + 1, year + 1900, hour, minute};
}

// Sets the clock stand-in to a calendar date (month 1..12), seconds 0. Years the
// clock itself refuses are written as the stand-in's offset.
void setClock(const TestRoot &root, int day, int month, int year, int hour, int minute)
{
    // Built in local time, the default for this QDateTime constructor.
    const QDateTime at(QDate(year, month, day), QTime(hour, minute));
    const qint64 offset = at.toSecsSinceEpoch() - qint64(time(nullptr));
    // On failure QVERIFY returns only from this helper; the calling test keeps running.
    QVERIFY(root.write("/dev/rtc", QByteArray::number(offset)));
}

void press(QWidget &w, const QString &presses)
{
    // Button object names separated by spaces; an empty string presses nothing.
    for (const QString &p : presses.split(' ', Qt::SkipEmptyParts))
        w.findChild<QPushButton *>(p)->click();
}

} // namespace

// Each test sets the clock before building the window, since the window reads the clock when it is
// constructed.
class TestSettingDate : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensOnTheClock();
    void stepping_data();
    void stepping();
    void leavingWithoutChangeAsksNothing();
    void changeAnsweredNoWritesNothing();
    void changeAnsweredYesSetsTheClock();
    void firstStartVariantWritesWithoutAsking();
    void unusableClock();

private:
    std::unique_ptr<TestRoot> root;
};

void TestSettingDate::init()
{
    root.reset(new TestRoot);
    // A date written to the clock deletes this file, so its presence afterwards shows that nothing
    // was written.
    QVERIFY(root->write("/home/root/reminder", "reminder"));
}

void TestSettingDate::cleanup()
{
    deleteAllWindows();
    root.reset();
}

void TestSettingDate::opensOnTheClock()
{
    setClock(*root, 14, 6, 2031, 9, 41);
    // false is the ordinary variant; true gives the first-start variant tested further down.
    SettingDate w(nullptr, false);
    QCOMPARE(shown(w).mid(0, 4), (QList<int>{14, 6, 2031, 9}));
    QVERIFY(shown(w)[4] >= 41); // the clock runs on
}

void TestSettingDate::stepping_data()
{
    QTest::addColumn<QList<int>>("start"); // day, month, year, hour, minute
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QList<int>>("expected");
    // A month change keeps the day where it fits and clamps it to the new month's last day
    // otherwise: 31 January becomes 28 February in 2027 and 29 February in the leap year 2028.
    QTest::newRow("31 January, month plus")
        << QList<int>{31, 1, 2027, 8, 0} << "month_plus" << QList<int>{28, 2, 2027, 8, 0};
    QTest::newRow("31 January 2028, month plus")
        << QList<int>{31, 1, 2028, 8, 0} << "month_plus" << QList<int>{29, 2, 2028, 8, 0};
    // Days wrap within the month without carrying into it: 30 April plus one day is 1 April.
    QTest::newRow("day plus on the last day")
        << QList<int>{30, 4, 2027, 8, 0} << "day_plus" << QList<int>{1, 4, 2027, 8, 0};
    // Going down, the wrap lands on the month's last day, 29 in February 2028.
    QTest::newRow("day minus on the first")
        << QList<int>{1, 2, 2028, 8, 0} << "day_minus" << QList<int>{29, 2, 2028, 8, 0};
    // Minutes and hours wrap on their own too, with no carry into the hour or the day.
    QTest::newRow("minute minus at 0") << QList<int>{5, 5, 2027, 8, 0} << "minute_minus"
                                       << QList<int>{5, 5, 2027, 8, 59};
    QTest::newRow("hour plus at 23") << QList<int>{5, 5, 2027, 23, 0} << "hour_plus" << QList<int>{5, 5, 2027, 0, 0};
    // The month wraps from January to December while the year stays.
    QTest::newRow("month minus in January")
        << QList<int>{5, 1, 2027, 8, 0} << "month_minus" << QList<int>{5, 12, 2027, 8, 0};
    // Years stop at 2000 and 2099 instead of wrapping.
    QTest::newRow("year plus at 2099") << QList<int>{5, 5, 2099, 8, 0} << "year_plus" << QList<int>{5, 5, 2099, 8, 0};
    QTest::newRow("year minus at 2000") << QList<int>{5, 5, 2000, 8, 0} << "year_minus" << QList<int>{5, 5, 2000, 8, 0};
    // 2029 has no 29 February, so the day is clamped to 28.
    QTest::newRow("29 February, year plus")
        << QList<int>{29, 2, 2028, 8, 0} << "year_plus" << QList<int>{28, 2, 2029, 8, 0};
    // With no presses, these two rows check only what the window opens on: a clock year outside
    // 2000..2099 is shown as the nearest end.
    QTest::newRow("a year past the clock's shows its last")
        << QList<int>{5, 5, 2150, 8, 0} << "" << QList<int>{5, 5, 2099, 8, 0};
    QTest::newRow("a year before the clock's shows its first")
        << QList<int>{5, 5, 1990, 8, 0} << "" << QList<int>{5, 5, 2000, 8, 0};
}

void TestSettingDate::stepping()
{
    QFETCH(QList<int>, start);
    QFETCH(QString, presses);
    QFETCH(QList<int>, expected);
    setClock(*root, start[0], start[1], start[2], start[3], start[4]);
    SettingDate w(nullptr, false);
    // The opening check is skipped for the two out-of-range rows, whose shown year differs from
    // the one set.
    if (start[2] >= 2000 && start[2] <= 2099)
        QCOMPARE(shown(w), start); // the clock is read at seconds 0: its minute has not moved on
    press(w, presses);
    QCOMPARE(shown(w), expected);
}

void TestSettingDate::leavingWithoutChangeAsksNothing()
{
    setClock(*root, 3, 3, 2030, 12, 0);
    const QByteArray before = root->read("/dev/rtc");
    SettingDate *w = new SettingDate(nullptr, false);
    // The window deletes itself when it closes, so visibleWindowsOf finds nothing once it has
    // left.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // The watch would answer yes, so an unexpected question would also write the clock and fail
    // the comparison below.
    ModalWatch question("DialogMessage", [](QWidget *q) { clickChild(q, "pushButton_4"); });
    // With nothing edited, the window's pushButton_4 closes it straight away.
    w->findChild<QPushButton *>("pushButton_4")->click();
    QVERIFY(!question.seen());
    QVERIFY(visibleWindowsOf("SettingDate").isEmpty());
    QCOMPARE(root->read("/dev/rtc"), before);
    QVERIFY(root->exists("/home/root/reminder"));
}

void TestSettingDate::changeAnsweredNoWritesNothing()
{
    setClock(*root, 3, 3, 2030, 12, 0);
    const QByteArray before = root->read("/dev/rtc");
    SettingDate *w = new SettingDate(nullptr, false);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    press(*w, "day_plus");
    QString asked;
    // Only the label mentioning "date" is kept, which is the question's text.
    ModalWatch question("DialogMessage", [&asked](QWidget *q) {
        for (QLabel *l : q->findChildren<QLabel *>())
            if (l->text().contains("date"))
                asked = l->text();
        // pushButton_3 answers no; the window still closes, and the clock is left as it was.
        clickChild(q, "pushButton_3");
    });
    w->findChild<QPushButton *>("pushButton_4")->click();
    QCOMPARE(asked, QString("Do you want to update the date?"));
    QVERIFY(visibleWindowsOf("SettingDate").isEmpty());
    QCOMPARE(root->read("/dev/rtc"), before);
    QVERIFY(root->exists("/home/root/reminder"));
}

void TestSettingDate::changeAnsweredYesSetsTheClock()
{
    // Traced through the presses: year minus gives 2029, month minus gives November where 31 is
    // clamped to 30, day minus gives 29, hour minus gives 22 and minute plus gives 59.
    setClock(*root, 31, 12, 2030, 23, 58);
    SettingDate *w = new SettingDate(nullptr, false);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    press(*w, "year_minus month_minus day_minus hour_minus minute_plus");
    const QList<int> edited = shown(*w);
    QCOMPARE(edited, (QList<int>{29, 11, 2029, 22, 59}));
    ModalWatch question("DialogMessage", [](QWidget *q) { clickChild(q, "pushButton_4"); });
    w->findChild<QPushButton *>("pushButton_4")->click();
    QVERIFY(question.seen());
    // Read back through readToRtc, so the written value goes through the clock's own month and
    // year encoding.
    QCOMPARE(clockDate(), edited);
    // A saved date removes the reminder file.
    QVERIFY(!root->exists("/home/root/reminder"));
    // A new window opens on the written clock, closing the round trip.
    SettingDate again(nullptr, false);
    QCOMPARE(shown(again), edited);
}

void TestSettingDate::firstStartVariantWritesWithoutAsking()
{
    setClock(*root, 3, 3, 2030, 12, 0);
    // true selects the first-start variant.
    SettingDate *w = new SettingDate(nullptr, true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QPushButton *ok = w->findChild<QPushButton *>("pushButton_4");
    QCOMPARE(ok->text(), QString("OK"));
    // In this variant the button is plain text with no icon.
    QVERIFY(ok->icon().isNull());
    press(*w, "year_plus");
    // The watch would answer no, so if a question appeared the clock check below would fail.
    ModalWatch question("DialogMessage", [](QWidget *q) { clickChild(q, "pushButton_3"); });
    ok->click();
    QVERIFY(!question.seen());
    // Only day, month and year are compared, since the time may have moved on.
    QCOMPARE(clockDate().mid(0, 3), (QList<int>{3, 3, 2031}));
    QVERIFY(!root->exists("/home/root/reminder"));
}

// A clock that can be neither read nor set: the window starts from the system
// time, and a confirmed change is reported as not saved.
void TestSettingDate::unusableClock()
{
    // A directory at the clock's path can be neither read nor written as a file.
    QVERIFY(root->mkdir("/dev/rtc"));
    // Taken just before the window opens; the comparison assumes the date does not change in
    // between.
    const QDateTime now = QDateTime::currentDateTime();
    SettingDate *w = new SettingDate(nullptr, false);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    // With the clock unreadable, the window shows the system's date.
    QCOMPARE(shown(*w).mid(0, 3), (QList<int>{now.date().day(), now.date().month(), now.date().year()}));
    press(*w, "day_plus");
    ModalWatch question("DialogMessage", [](QWidget *q) { clickChild(q, "pushButton_4"); });
    QString told;
    ModalWatch message("ErrorMessage", [&told](QWidget *m) {
        told = m->findChild<QLabel *>("label")->text();
        // The message is closed directly rather than through a button; told already holds its
        // text.
        m->close();
    });
    w->findChild<QPushButton *>("pushButton_4")->click();
    QVERIFY(question.seen());
    QCOMPARE(told, QString("Date not saved."));
    // Nothing was saved, so the reminder file remains.
    QVERIFY(root->exists("/home/root/reminder"));
}

QTEST_MAIN(TestSettingDate)
#include "tst_settingdate.moc"
