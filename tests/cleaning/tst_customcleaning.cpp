// The automatic cleaning set-up without a controller: the time table and its
// file, the programme code, the shown duration, and the cleaning menu's tiles.

#include "cleaning.h"
#include "cleaningsummary.h"
#include "cleaningtimetable.h"
#include "customcleaning.h"
#include "customcleaningrunning.h"
#include "modalwatch.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "workingtimer.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <map>

class TestCustomCleaning : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void timeTableFile_data();
    void timeTableFile();
    void programmeIndexAndCode();
    void durationOfProgrammeOne_data();
    void durationOfProgrammeOne();
    void languageChangeKeepsWhatTheScreensComputed();
    void filterReminderOnceThenTheSensorChecks();
    void runScreenHoldsScreenSaverAndShaftPolling();
    void captionDoesWhatItsTileDoes_data();
    void captionDoesWhatItsTileDoes();

private:
    // One TestRoot serves the whole test object; path() and write() place the time table file
    // under it.
    TestRoot root;
};

void TestCustomCleaning::init()
{
    // With the file removed, every row and test starts from the built-in times.
    QFile::remove(root.path("/home/root/customcleaning.csv"));
    clearQueue();
    glassBigPresence = true;
    // Set here because durationOfProgrammeOne checks that the set-up screen clears it.
    canStartRemoteRecipe = true;
}

void TestCustomCleaning::cleanup()
{
    closeAllWindows();
    clearQueue();
}

void TestCustomCleaning::timeTableFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    // An index left out of changed keeps its built-in value; e.g. "0=7 2=9" means index 1 stays
    // built-in even though the file had a blank line there.
    QTest::addColumn<QString>("changed"); // "index=seconds ...": every other index keeps its built-in value

    // 37 lines of 100 to 136 replace every entry; 40 fields of which the first 37 are 50 show that
    // the three trailing 9s are ignored.
    QByteArray lines37;
    QString all;
    for (int i = 0; i < 37; ++i) {
        lines37 += QByteArray::number(100 + i) + "\n";
        all += QString("%1=%2 ").arg(i).arg(100 + i);
    }
    QByteArray fields40;
    for (int i = 0; i < 40; ++i)
        fields40 += (i ? "," : "") + QByteArray::number(i < 37 ? 50 : 9);
    QString first37;
    for (int i = 0; i < 37; ++i)
        first37 += QString("%1=50 ").arg(i);

    QTest::newRow("missing") << false << QByteArray() << "";
    QTest::newRow("one field") << true << QByteArray("30.5") << "0=30.5";
    QTest::newRow("37 lines") << true << lines37 << all.trimmed();
    QTest::newRow("blank line keeps its position") << true << QByteArray("7\n\n9\n") << "0=7 2=9";
    QTest::newRow("two decimals") << true << QByteArray("1,12.34") << "0=1 1=12.34";
    // -3.5 is rejected, so index 0 keeps its built-in value while index 1 takes 4.
    QTest::newRow("negative") << true << QByteArray("-3.5,4") << "1=4";
    QTest::newRow("not a number") << true << QByteArray("abc,4,5x") << "1=4";
    // 0, 3600.5 and 1e9 are rejected and only 3600 is taken, so an accepted time is above zero and
    // at most an hour.
    QTest::newRow("zero and above an hour") << true << QByteArray("0,3600,3600.5,1e9") << "1=3600";
    QTest::newRow("more than 37 fields") << true << fields40 << first37.trimmed();
    // The explicit length 14 keeps the NUL byte in the content; blanks around fields and the CR
    // are dropped.
    QTest::newRow("blanks, CR LF, NUL") << true << QByteArray(" 8 , 9\r\n6\0zz\n", 14) << "0=8 1=9 2=6";
}

void TestCustomCleaning::timeTableFile()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(QString, changed);
    if (present)
        QVERIFY(root.write("/home/root/customcleaning.csv", content));
    CleaningTimeTable::Times expected = CleaningTimeTable::builtIn();
    for (const QString &kv : changed.split(' ', Qt::SkipEmptyParts))
        expected[size_t(kv.section('=', 0, 0).toInt())] = kv.section('=', 1).toFloat();
    const CleaningTimeTable::Times read = CleaningTimeTable::load();
    // Every entry up to SIZE is compared, not only the changed ones, so a value written to the
    // wrong index also fails.
    for (int i = 0; i < CleaningTimeTable::SIZE; ++i)
        QVERIFY2(qFuzzyCompare(read[size_t(i)], expected[size_t(i)]),
                 qPrintable(QString("index %1: %2, expected %3").arg(i).arg(read[size_t(i)]).arg(expected[size_t(i)])));
}

void TestCustomCleaning::programmeIndexAndCode()
{
    // Programme 1 (blades, immersion 1) with air flow: index 2 and code 38 on a
    // big glass, index 20 and code 56 on a small one.
    QCOMPARE(CleaningTimeTable::index(0, 1, true), 2);
    QCOMPARE(CleaningTimeTable::index(0, 1, false), 20);
    // Code 38 is index 2 plus 36 when the air value is 127; with air value 0 the code equals the
    // index, 2.
    QCOMPARE(int(CleaningTimeTable::code(0, 1, true, 127)), 38);
    QCOMPARE(int(CleaningTimeTable::code(0, 1, false, 127)), 56);
    QCOMPARE(int(CleaningTimeTable::code(0, 1, true, 0)), 2);
    // The last programme of the table and the codes' way back to an index.
    QCOMPARE(int(CleaningTimeTable::code(2, 5, false, 127)), 72);
    // Codes 1 to 36 map to themselves and 37 to 72 map back by subtracting 36, so code 72 is index
    // 36; 0, 73, 127 and -1 give -1.
    for (int code : {1, 36, 37, 72})
        QCOMPARE(CleaningTimeTable::indexOfCode(code), code > 36 ? code - 36 : code);
    for (int code : {0, 73, 127, -1})
        QCOMPARE(CleaningTimeTable::indexOfCode(code), -1);
}

void TestCustomCleaning::durationOfProgrammeOne_data()
{
    QTest::addColumn<bool>("bigGlass");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("big glass") << true << QByteArray() << "28";
    QTest::newRow("small glass") << false << QByteArray() << "28";
    // The third field, index 2 (programme 1 on a big glass), is set to 12.9 and the screen shows
    // 12, which means the fraction is cut off rather than rounded.
    QTest::newRow("big glass, from the file") << true << QByteArray("1,1,12.9") << "12";
    // Twenty commas put 0.5 in field 20, the small-glass entry of programme 1, and it is shown as
    // 0.
    QTest::newRow("small glass, below a second") << false << QByteArray(20, ',') + "0.5"
                                                 << "0";
}

void TestCustomCleaning::durationOfProgrammeOne()
{
    QFETCH(bool, bigGlass);
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    if (!file.isEmpty())
        QVERIFY(root.write("/home/root/customcleaning.csv", file));
    glassBigPresence = bigGlass;
    CustomCleaning screen(nullptr);
    QCOMPARE(screen.findChild<QLabel *>("label_14")->text(), shown);
    // The open set-up screen clears canStartRemoteRecipe and keeps the four programme types and
    // air_press hidden and disabled.
    QVERIFY(!canStartRemoteRecipe);
    for (const char *hidden : {"program_type_1", "program_type_2", "program_type_3", "program_type_4", "air_press"}) {
        QWidget *w = screen.findChild<QWidget *>(hidden);
        QVERIFY(w->isHidden());
        QVERIFY(!w->isEnabled());
    }
}

void TestCustomCleaning::languageChangeKeepsWhatTheScreensComputed()
{
    QEvent change(QEvent::LanguageChange);
    {
        CustomCleaning setUp(nullptr);
        QApplication::sendEvent(&setUp, &change);
        QCOMPARE(setUp.findChild<QLabel *>("label_14")->text(), QString("28"));
        QCOMPARE(setUp.findChild<QLabel *>("label_12")->text(), QString("PULIZIA LAME"));
        QCOMPARE(setUp.findChild<QLabel *>("label_13")->text(), QString("(VELOCE)"));
    }
    // Destroying the set-up screen at the end of the block sets canStartRemoteRecipe again.
    QVERIFY(canStartRemoteRecipe);
    CleaningSummary summary(nullptr, 27);
    QApplication::sendEvent(&summary, &change);
    QCOMPARE(summary.findChild<QLabel *>("label_10")->text(), QString("27"));
    QCOMPARE(summary.findChild<QLabel *>("label_11")->text(), QString("sec"));
}

void TestCustomCleaning::filterReminderOnceThenTheSensorChecks()
{
    // The programme blows air: an overdue filter is recalled once on the screen.
    machineLife->addTimePump(360001, 15);
    oringPresence = false;
    serialComunicationError = 0;
    CustomCleaning screen(nullptr);
    screen.show();
    QPushButton *start = screen.findChild<QPushButton *>("start_work");
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(windowsShowing("Cambiare filtro aspirazione aria"), 1);
    QCOMPARE(windowsShowing("Insert gasket seal before start working."), 0);
    // The second START shows the gasket message but not the filter reminder again, and nothing is
    // queued for the controller by either click.
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(windowsShowing("Cambiare filtro aspirazione aria"), 1);
    QCOMPARE(windowsShowing("Insert gasket seal before start working."), 1);
    QVERIFY(queuedIds().isEmpty());
    // The filter time is reset so the overdue state does not reach later tests.
    machineLife->resetFilterTime();
}

void TestCustomCleaning::runScreenHoldsScreenSaverAndShaftPolling()
{
    enableScreenSaver = true;
    serviceEnable = true;
    setCustomClean = 1;
    auto *run = new CustomCleaningRunning(nullptr, 0, 28, 38, "PULIZIA LAME", "(VELOCE)");
    // Building the run screen turns off the screen saver, asks for the shaft position and sets
    // actualFunc to 4; deleting it undoes the first two.
    QVERIFY(!enableScreenSaver);
    QVERIFY(requestTreePosition);
    QCOMPARE(int(actualFunc), 4);
    delete run;
    QVERIFY(enableScreenSaver);
    QVERIFY(!requestTreePosition);
    serviceEnable = false;
}

void TestCustomCleaning::captionDoesWhatItsTileDoes_data()
{
    QTest::addColumn<QString>("widget");
    QTest::newRow("tile") << "c2_button";
    QTest::newRow("caption") << "c2_title";
}

void TestCustomCleaning::captionDoesWhatItsTileDoes()
{
    QFETCH(QString, widget);
    Cleaning menu(nullptr);
    menu.show();
    QList<int> queuedDuringMessage;
    ModalWatch message("ErrorMessage", [&](QWidget *m) {
        queuedDuringMessage = queuedPayload(0x15);
        clickChild(m, "pushButton_4");
    });
    QTest::mouseClick(menu.findChild<QLabel *>(widget), Qt::LeftButton);
    QVERIFY(message.seen());
    // While the message is up, one 0x15 frame carrying 0x7F is queued; after it closes, two 0x15
    // frames are queued, and the caption must give the same result as its tile.
    QCOMPARE(queuedDuringMessage, QList<int>{0x7F});
    QCOMPARE(queuedIds(), (QList<int>{0x15, 0x15}));
}

QTEST_MAIN(TestCustomCleaning)
#include "tst_customcleaning.moc"
