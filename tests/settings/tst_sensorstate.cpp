// The sensor-state screen: the sensor word drawn as CLOSED/OPEN, its CSV export,
// and the polling and screen-saver holds it takes while open.

#include "faultyfiles.h"
#include "modalwatch.h"
#include "sensorstate.h"
#include "testroot.h"
#include "vars.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QtTest>
#include <memory>

namespace {

// Input order: state label, name text.
const QVector<QPair<QString, QString>> INPUTS = {{"label_1", "Fine Corsa SUP."}, {"label_2", "Fine Corsa INF."},
    {"label_3", "Lame Montate"}, {"label_4", "Porta Bicch. Chiuso"}, {"label_5", "Sgancio Lame"},
    {"label_6", "Porta Guarnizione"}, {"label_7", "Ridondanza BICCH."}, {"label_8", "Bicchiere"},
    {"label_9", "Giri Lame"}, {"label_10", "Giri Stepper"}, {"label_11", "Posizione Lame"},
    {"label_12", "Fine Corsa BICCH."}};

// Takes the texts of a message into `shown` and presses its OK.
std::function<void(QWidget *)> readAndConfirm(QString *shown)
{
    // The lambda holds the pointer, so `shown` must outlive every message the watch answers. The
    // texts of all labels are appended with no separator, which is why callers check the result
    // with contains().
    return [shown](QWidget *d) {
        for (QLabel *l : d->findChildren<QLabel *>())
            *shown += l->text();
        // Pressing pushButton_4 dismisses the message so the export call that opened it can
        // return.
        clickChild(d, "pushButton_4");
    };
}

// The name is rebuilt from today's date on each call, so it matches the file the screen writes on
// the same day.
QString exportPath()
{
    return "/mnt/usb-memory/sensor_state_" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
}

} // namespace

// Each test opens screens through open(), which records them so cleanup can delete whatever is
// still alive. The globals from vars.h are reset in init because the screen reads and writes them
// directly.
class TestSensorState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wordIsDrawn_data();
    void wordIsDrawn();
    void firstDrawingComesWithTheScreen();
    void lostLinkMarksValuesStale();
    void exportWritesTheSnapshot();
    void exportWithoutStickWritesNothing();
    void failedExportKeepsTheDaysFile();
    void pollingAndScreenSaverHeldUntilTheLastScreenCloses();
    void screenshot();

private:
    SensorState *open();
    QStringList states(SensorState *s);

    std::unique_ptr<TestRoot> root;
    // QPointer turns null when a test deletes a screen itself, so cleanup never deletes one twice.
    QList<QPointer<SensorState>> screens;
};

void TestSensorState::init()
{
    // A fresh root per test, so files written by one export never reach the next test.
    root = std::make_unique<TestRoot>();
    root->mkdir("/mnt/usb-memory");
    // Every test starts with the stick mounted, no link error, an all-open word, polling off and
    // the screen saver on, so any hold seen later can only come from the screens.
    usbMount = true;
    serialComunicationError = 0;
    actualSensorState = 0;
    requestSensorState = false;
    enableScreenSaver = true;
}

void TestSensorState::cleanup()
{
    // Deleting a null pointer does nothing, so screens the test already deleted are skipped.
    for (const auto &s : screens)
        delete s.data();
    screens.clear();
    root.reset();
}

SensorState *TestSensorState::open()
{
    // Opened without a parent, as a top-level window; the constructor already draws the word (see
    // firstDrawingComesWithTheScreen).
    auto *s = new SensorState(nullptr);
    s->show();
    screens << s;
    return s;
}

QStringList TestSensorState::states(SensorState *s)
{
    QStringList out;
    // Texts come back in INPUTS order, so index i of the result belongs to INPUTS[i].
    for (const auto &in : INPUTS)
        out << s->findChild<QLabel *>(in.first)->text();
    return out;
}

void TestSensorState::wordIsDrawn_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("expected");
    // Each expected string gives one letter per label in INPUTS order: C for CLOSED, O for OPEN.
    QTest::newRow("all open") << 0 << "OOOOOOOOOOOO";
    // 0x1F7F sets bits 0 to 6 and 8 to 12, the twelve drawn bits; bit 7 and bits 13 to 15 stay
    // clear.
    QTest::newRow("all closed") << 0x1F7F << "CCCCCCCCCCCC";
    // 0xE080 sets only bit 7 and bits 13 to 15, which no label shows, so every label reads OPEN.
    QTest::newRow("bits not shown") << 0xE080 << "OOOOOOOOOOOO";
    // 0x0A55 sets bits 0, 2, 4, 6, 9 and 11: labels 1 to 7 follow bits 0 to 6 (C O C O C O C) and
    // labels 8 to 12 follow bits 8 to 12 (O C O C O).
    QTest::newRow("alternate") << 0x0A55 << "COCOCOCOCOCO";
}

void TestSensorState::wordIsDrawn()
{
    QFETCH(int, word);
    QFETCH(QString, expected);
    SensorState *s = open();
    // The word is set after the screen opens, so only the explicit checkErrorOccured call below
    // can draw it.
    actualSensorState = uint16_t(word);
    s->checkErrorOccured();
    const QStringList got = states(s);
    for (int i = 0; i < INPUTS.size(); ++i) {
        const bool closed = expected[i] == 'C';
        QCOMPARE(got[i], closed ? QString("CLOSED") : QString("OPEN"));
        const QString sheet = s->findChild<QLabel *>(INPUTS[i].first)->styleSheet();
        // CLOSED must carry the green sheet and OPEN the blue one; the label's object name is
        // printed on failure.
        QVERIFY2(sheet.contains(closed ? "rgba(13, 185, 13, 255)" : "rgba(13, 13, 185, 255)"), qPrintable(INPUTS[i].first));
    }
}

void TestSensorState::firstDrawingComesWithTheScreen()
{
    // Set before opening and no checkErrorOccured call follows, so bit 0 showing CLOSED proves the
    // constructor draws.
    actualSensorState = 0x0001;
    SensorState *s = open();
    QCOMPARE(states(s).mid(0, 2), (QStringList{"CLOSED", "OPEN"}));
}

void TestSensorState::lostLinkMarksValuesStale()
{
    actualSensorState = 0x1F7F;
    SensorState *s = open();
    // With a nonzero error value all twelve labels switch to "---" instead of keeping their last
    // state.
    serialComunicationError = 6;
    s->checkErrorOccured();
    QCOMPARE(states(s), QStringList(QVector<QString>(12, "---").toList()));
    // Once the error clears, the next check redraws from the word, which still has bit 0 set.
    serialComunicationError = 0;
    s->checkErrorOccured();
    QCOMPARE(states(s).first(), QString("CLOSED"));
}

void TestSensorState::exportWritesTheSnapshot()
{
    // Bits 0 and 1 are set, so the first two rows of the file read CLOSED and the rest OPEN.
    actualSensorState = 0x0003;
    SensorState *s = open();
    ModalWatch message("ErrorMessage", [](QWidget *d) { clickChild(d, "pushButton_4"); });
    // Two exports run in this test, each showing a message.
    message.repeat(true);
    // Invoked by name through the meta-object, as the slot is not part of the screen's public
    // calls.
    QMetaObject::invokeMethod(s, "on_info_save_clicked");
    QVERIFY(message.seen());
    // The expected file has a title line, a header, one "name;state" line per input using the name
    // texts from INPUTS, and a trailing empty line.
    QByteArray expected = "SENSOR STATE\nName;State\n";
    for (int i = 0; i < INPUTS.size(); ++i)
        expected += INPUTS[i].second.toUtf8() + (i < 2 ? ";CLOSED\n" : ";OPEN\n");
    expected += "\n";
    QCOMPARE(root->read(exportPath()), expected);

    // the second export of the day replaces the first
    actualSensorState = 0;
    // Redraws with the all-open word before the second export, so the file's content shows it was
    // rewritten.
    s->checkErrorOccured();
    QMetaObject::invokeMethod(s, "on_info_save_clicked");
    const QByteArray second = root->read(exportPath());
    QVERIFY(second.startsWith("SENSOR STATE\nName;State\nFine Corsa SUP.;OPEN\n"));
    QVERIFY(second.endsWith("Fine Corsa BICCH.;OPEN\n\n"));
    // 2 header lines + 12 rows + 1 empty line = 15 newlines; an appended file would have 30.
    QCOMPARE(second.count('\n'), 15);
}

void TestSensorState::exportWithoutStickWritesNothing()
{
    // With no stick, the export must stop before anything is written.
    usbMount = false;
    SensorState *s = open();
    QString shown;
    ModalWatch message("ErrorMessage", readAndConfirm(&shown));
    QMetaObject::invokeMethod(s, "on_info_save_clicked");
    QVERIFY(shown.contains("Restart Machine With Usb Device Mounted."));
    QVERIFY(!root->exists(exportPath()));
}

void TestSensorState::failedExportKeepsTheDaysFile()
{
    // A file with today's export name is already on the stick.
    QVERIFY(root->write(exportPath(), "earlier export\n"));
    SensorState *s = open();
    QString shown;
    ModalWatch message("ErrorMessage", readAndConfirm(&shown));
    {
        // FaultyFiles lives only inside this block, so the disk counts as full just for this
        // export.
        FaultyFiles full(FaultyFiles::FullDisk);
        QMetaObject::invokeMethod(s, "on_info_save_clicked");
    }
    QVERIFY2(shown.contains("File not saved on Usb Device."), qPrintable(shown));
    // The failed export leaves the earlier content untouched.
    QCOMPARE(root->read(exportPath()), QByteArray("earlier export\n"));
    // No partial or extra file is left beside it: the stick directory still holds exactly one
    // file.
    QCOMPARE(QDir(root->path("/mnt/usb-memory")).entryList(QDir::Files).size(), 1);
}

void TestSensorState::pollingAndScreenSaverHeldUntilTheLastScreenCloses()
{
    SensorState *first = open();
    SensorState *second = open();
    // Opening screens turns polling on and the screen saver off.
    QVERIFY(requestSensorState);
    QVERIFY(!enableScreenSaver);
    // Deleting one of two screens must not release the holds; they last while openScreens() is
    // above zero.
    delete second;
    QVERIFY2(requestSensorState, "still polled for the screen left open");
    QVERIFY(!enableScreenSaver);
    // Zeroed so the check below passes only if closing the last screen stamps the user-event time
    // with the current time.
    lastUserEventOccurred = 0;
    const uint64_t before = uint64_t(time(nullptr));
    first->close();
    delete first;
    QVERIFY(!requestSensorState);
    QVERIFY(enableScreenSaver);
    QVERIFY(lastUserEventOccurred >= before);
    QCOMPARE(SensorState::openScreens(), 0);
}

void TestSensorState::screenshot()
{
    // The alternating word, so the saved picture shows both colours.
    actualSensorState = 0x0A55;
    SensorState *s = open();
    // grab renders the widget into a pixmap; the test fails if the PNG cannot be written to the
    // output directory.
    QVERIFY(s->grab().save(testOutputDir() + "/sensor_state.png"));
}

QTEST_MAIN(TestSensorState)
#include "tst_sensorstate.moc"
