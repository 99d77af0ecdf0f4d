#include "cleaningtimetable.h"
#include "protocolconversion.h"
#include "serialcom.h"
#include "simprocess.h"
#include "testroot.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QtTest>

using Bytes = std::vector<unsigned char>;

// The simulator on its pseudo-terminal, talked to through the panel's own port
// and codec.
class TestControllerSim : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answersEveryRequestOnce();
    void faultsOnCommand();
    void jobRunsItsSteps();
    void cleaningProgrammeCodes_data();
    void cleaningProgrammeCodes();
    void cleaningProgrammeRunsStopsAndReturns();
    void severalValuesInOneLine();
    void bladeReleaseModel();
    void bootloaderTakesRecords();
    void lineTakesTheWireTimeOfEveryByte();
    void lineRateIsChecked_data();
    void lineRateIsChecked();
    void stopRemovesTheLink();

private:
    // Hold signals A and B and the glass bit of a status reply, as "ABG" digits.
    QString releaseBits();
    // The time of the first event line containing `text`, waited for; -1 if none came.
    qint64 eventAt(const QString &text, int timeoutMs = 10000);
    QString exchange(const Bytes &frame, unsigned char terminator = 0xFC);
    // Reads the line until the bytes read add up to `hex`; false after 10 s.
    bool readUntil(const QString &hex);
    // The lines the simulator wrote ("TX") since it last received `request`,
    // and the time it received it (-1 if it never did).
    QList<SimProcess::LogLine> writtenSince(const QString &request, qint64 *askedAt) const;
    // A simulator with these arguments in place of the test's, the port opened again.
    bool restartSim(const QStringList &args);
    Bytes status();
    // The simulator's events so far ("EV" lines), in order.
    QStringList events() const;
    // The job steps among them ("step N milling 0|1").
    void loggedSteps(QList<int> *steps, QList<bool> *milling) const;
    TestRoot *root = nullptr;
    SimProcess *sim = nullptr;
    SerialCom *port = nullptr;
};

void TestControllerSim::init()
{
    root = new TestRoot;
    sim = new SimProcess(*root, {"--step-ms", "100"});
    QVERIFY(sim->start());
    port = new SerialCom("/dev/ttymxc1", 9600, 10, 5, 200, 200);
    QVERIFY(port->init());
}

void TestControllerSim::cleanup()
{
    delete port;
    delete sim;
    delete root;
}

bool TestControllerSim::restartSim(const QStringList &args)
{
    delete port;
    port = nullptr;
    delete sim;
    sim = new SimProcess(*root, args);
    if (!sim->start())
        return false;
    port = new SerialCom("/dev/ttymxc1", 9600, 10, 5, 200, 200);
    return port->init();
}

QString TestControllerSim::exchange(const Bytes &frame, unsigned char terminator)
{
    port->discardInput();
    port->send_data(frame);
    Bytes reply;
    port->receive(200, &reply, terminator);
    return frameHex(reply);
}

bool TestControllerSim::readUntil(const QString &hex)
{
    Bytes read;
    return waitUntil(
        [&]() {
            Bytes more;
            port->receive(200, &more, 0xFC);
            read.insert(read.end(), more.begin(), more.end());
            return frameHex(read) == hex;
        },
        10000);
}

QList<SimProcess::LogLine> TestControllerSim::writtenSince(const QString &request, qint64 *askedAt) const
{
    *askedAt = -1;
    QList<SimProcess::LogLine> written;
    for (const SimProcess::LogLine &l : sim->log()) {
        if (l.kind == "RX" && l.text == request) {
            *askedAt = l.ms;
            written.clear();
        } else if (l.kind == "TX") {
            written << l;
        }
    }
    return written;
}

Bytes TestControllerSim::status()
{
    port->discardInput();
    port->send_data(ProtocolConversion::BuildCommand(CMD_GET_STATUS));
    Bytes reply;
    port->receive(200, &reply, 0xFC);
    return ProtocolConversion::RequestResponse(reply);
}

QStringList TestControllerSim::events() const
{
    QStringList texts;
    for (const SimProcess::LogLine &l : sim->log())
        if (l.kind == "EV")
            texts << l.text;
    return texts;
}

void TestControllerSim::loggedSteps(QList<int> *steps, QList<bool> *milling) const
{
    steps->clear();
    milling->clear();
    for (const QString &e : events()) {
        const QStringList parts = e.split(' ');
        if (parts.size() == 4 && parts[0] == "step") {
            *steps << parts[1].toInt();
            *milling << (parts[3] == "1");
        }
    }
}

void TestControllerSim::answersEveryRequestOnce()
{
    // A ready machine: lid closed, glass, gasket, big glass.
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)), QString("f3700b680013fc"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {6})), QString("f37f7ffc"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION)), QString("f3766008233dfc"));
    QVERIFY(sim->ok("set temperature 99"));
    QVERIFY(sim->ok("set sensors 0x0105"));
    QVERIFY(sim->ok("set position 152"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_TEMPERATURE)), QString("f371631 2fc").remove(' '));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_SENSOR_STATE)), QString("f377010573fc"));
    // The shaft position comes as a pair: the high bits, then the low 14 bits.
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_TREE_POSITION)), QString("f378000078fc"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_TREE_POSITION)), QString("f3780230 4afc").remove(' '));
    QVERIFY(sim->ok("error 9"));
    QVERIFY(status()[1] & 0x40);
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_ERROR)), QString("f373097afc"));
    QVERIFY(!(status()[1] & 0x40));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_MOVE_DOWN)), QString("f37f7ffc"));
    QCOMPARE(sim->value("position"), QString("157"));
    QCOMPARE(sim->value("hz"), QString("60"));
    // The log has every frame received, in order.
    QVERIFY(sim->received().contains("f3160610fc"));
    QCOMPARE(sim->received(CMD_GET_TREE_POSITION).size(), 2);
}

void TestControllerSim::faultsOnCommand()
{
    const Bytes start = ProtocolConversion::BuildCommand(CMD_START_WORK);
    QVERIFY(sim->ok("refuse 3 1"));
    QCOMPARE(exchange(start), QString("f30303fc"));
    QVERIFY(sim->ok("badsum 1"));
    QVERIFY(!ProtocolConversion::CommandResponse(Bytes()));
    const QString bad = exchange(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QCOMPARE(bad, QString("f37f7efc"));
    QVERIFY(sim->ok("noise 1 bytes=0011"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_STOP_WORK)), QString("0011f37f7ffc"));
    QVERIFY(sim->ok("split 1 ms=120"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_STOP_WORK)), QString("f37f7ffc"));
    // Targeted: the poll in between is answered normally.
    QVERIFY(sim->ok("drop 1 id=4"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)).left(4), QString("f370"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_STOP_WORK)), QString());
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_STOP_WORK)), QString("f37f7ffc"));
    QVERIFY(sim->ok("late 1 ms=800"));
    QElapsedTimer t;
    t.start();
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_STOP_WORK)), QString());
    QVERIFY(t.elapsed() >= 450);
    // The late reply still comes: taken off the line before going on.
    QVERIFY(readUntil("f37f7ffc"));
    // Late and split together: the first piece late, the second that much later.
    QVERIFY(sim->ok("late 1 ms=300"));
    QVERIFY(sim->ok("split 1 ms=150"));
    port->discardInput();
    port->send_data(ProtocolConversion::BuildCommand(CMD_STOP_WORK));
    QVERIFY(readUntil("f37f7ffc"));
    qint64 askedAt = -1;
    QList<SimProcess::LogLine> sent = writtenSince("f30404fc", &askedAt);
    // Each piece is due at its time from the request (300 ms, then 150 ms
    // more) and goes out no earlier; a simulator woken late sends a piece
    // late, so the gap between the two written pieces is the load's, not the
    // schedule's. The log stamps whole milliseconds of the wall clock while the
    // simulator counts its own: the second piece may show one less.
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].text, QString("f37f"));
    QCOMPARE(sent[1].text, QString("7ffc"));
    QVERIFY2(sent[0].ms - askedAt >= 300, qPrintable(QString::number(sent[0].ms - askedAt)));
    QVERIFY2(sent[1].ms - askedAt >= 300 + 150 - 1, qPrintable(QString::number(sent[1].ms - askedAt)));
    QVERIFY(sent[1].ms >= sent[0].ms);
    // Stray bytes of their own some time after a request; its answer keeps its time.
    QVERIFY(sim->ok("stray 1 id=4 ms=200 bytes=0011"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_STOP_WORK)), QString("f37f7ffc"));
    QVERIFY(readUntil("0011"));
    sent = writtenSince("f30404fc", &askedAt);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0].text, QString("f37f7ffc"));
    QCOMPARE(sent[1].text, QString("0011"));
    QVERIFY(sent[1].ms - askedAt >= 200);
    QVERIFY(sim->ok("silence on"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)), QString());
    QVERIFY(sim->ok("silence off"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)).left(4), QString("f370"));
    QVERIFY(sim->command("bogus").startsWith("error"));
}

void TestControllerSim::jobRunsItsSteps()
{
    // 2 portions of 2 steps, one emulsion step on, one repetition.
    Bytes emulsion(41, 0);
    for (int k = 0; k < 7; ++k)
        emulsion[size_t(1 + 5 * k)] = k == 0 ? 2 : 127;
    emulsion[36] = 127;
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_SET_MILLING, {2, 5, 5, 5, 5})), QString("f37f7ffc"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_SET_EMULSION, emulsion)), QString("f37f7ffc"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_SET_EMULSION_REPETITION, {1})), QString("f37f7ffc"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_START_WORK)), QString("f37f7ffc"));
    // The steps as the simulator logged them, read once the job has ended.
    QVERIFY(waitUntil([this]() { return events().contains("job end"); }, 20000));
    QList<int> steps;
    QList<bool> milling;
    loggedSteps(&steps, &milling);
    // Above the product, four milled steps, end of milling, two down/up cycles.
    QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5, 6, 7, 127, 112, 127, 112, 127}));
    QCOMPARE(milling, (QList<bool>{false, false, false, true, true, true, true, false, false, false, false, false}));
    QVERIFY(!(status()[2] & 1));

    // Too much product: the board waits at step 0 until it is told to go on;
    // told to stop, it reports the end of milling once and ends the job.
    sim->clearLog();
    QVERIFY(sim->ok("toomuch on"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_START_WORK)), QString("f37f7ffc"));
    Bytes s = status();
    QVERIFY(s[1] & 0x20);
    QVERIFY(s[2] & 1);
    QCOMPARE(int(s[3]), 0);
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_TOO_MUCH_MATERIAL, {0})), QString("f37f7ffc"));
    QVERIFY(waitUntil([this]() { return events().contains("job end"); }, 20000));
    loggedSteps(&steps, &milling);
    QCOMPARE(steps, QList<int>{127});
    s = status();
    QVERIFY(!(s[1] & 0x20));
    QVERIFY(!(s[2] & 1));
}

qint64 TestControllerSim::eventAt(const QString &text, int timeoutMs)
{
    qint64 at = -1;
    waitUntil(
        [&]() {
            for (const SimProcess::LogLine &l : sim->log())
                if (l.kind == "EV" && l.text.contains(text)) {
                    at = l.ms;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return at;
}

void TestControllerSim::cleaningProgrammeCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index"); // time-table index, -1 refused
    QTest::newRow("0") << 0 << -1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("36") << 36 << 36;
    QTest::newRow("37 (air flow)") << 37 << 1;
    QTest::newRow("38, programme 1 big glass") << 38 << 2;
    QTest::newRow("56, programme 1 small glass") << 56 << 20;
    QTest::newRow("72") << 72 << 36;
    QTest::newRow("73") << 73 << -1;
    QTest::newRow("127") << 127 << -1;
}

void TestControllerSim::cleaningProgrammeCodes()
{
    QFETCH(int, code);
    QFETCH(int, index);
    const Bytes frame = ProtocolConversion::BuildCommand(CMD_CUSTOM_CLEAN, {uint8_t(code)});
    QCOMPARE(exchange(frame), QString(index < 0 ? "f31111fc" : "f37f7ffc"));
    QCOMPARE(sim->value("cleaning"), QString::number(index < 0 ? 0 : code));
    if (index < 0) {
        QVERIFY(!(status()[2] & 1));
        return;
    }
    // Working for the programme's time of the shared table, at the simulator's time scale 1.
    const qint64 left = sim->value("cleaningLeftMs").toLongLong();
    QVERIFY(left > 0);
    QVERIFY(left <= qint64(CleaningTimeTable::builtIn()[size_t(index)] * 1000));
    const Bytes s = status();
    QVERIFY(s[2] & 1);
    QCOMPARE(int(s[3]), 112);
    // One programme at a time.
    QCOMPARE(exchange(frame), QString("f31111fc"));
}

void TestControllerSim::cleaningProgrammeRunsStopsAndReturns()
{
    const Bytes programme1 = ProtocolConversion::BuildCommand(CMD_CUSTOM_CLEAN, {38});
    const Bytes stop = ProtocolConversion::BuildCommand(CMD_STOP_RELEASE);
    const QString ack = "f37f7ffc";
    // Without a programme a stop is only acknowledged.
    QCOMPARE(exchange(stop), ack);
    QCOMPARE(sim->value("cleaning"), QString("0"));

    // Taken at once, working only after cleanStartMs, then for 28.2 s x 0.05.
    QVERIFY(sim->ok("set timeScale 0.05"));
    QVERIFY(sim->ok("set cleanStartMs 400"));
    const QString base = sim->value("position");
    QCOMPARE(exchange(programme1), ack);
    QVERIFY(!(status()[2] & 1));
    QCOMPARE(sim->value("cleaning"), QString("38"));
    QCOMPARE(exchange(programme1), QString("f31111fc")); // pending counts as running
    const qint64 start = eventAt("cleaning 38 start");
    const qint64 rise = eventAt("cleaning 38 working");
    QVERIFY(rise >= start + 400);
    QVERIFY(waitUntil([&] { return sim->value("position").toInt() > base.toInt() + 20; }, 3000)); // going down
    const qint64 end = eventAt("cleaning 38 end");
    // The log's times are whole milliseconds: one may be lost between two.
    QVERIFY2(end >= rise + 1409, qPrintable(QString("ran %1 ms").arg(end - rise)));
    QVERIFY(!(status()[2] & 1));
    QCOMPARE(sim->value("cleaning"), QString("0"));
    QCOMPARE(sim->value("position"), base);

    // Stopped: back in as long as it ran.
    sim->clearLog();
    QVERIFY(sim->ok("set timeScale 1"));
    QVERIFY(sim->ok("set cleanStartMs 0"));
    QCOMPARE(exchange(programme1), ack);
    QVERIFY(eventAt("cleaning 38 working") > 0);
    QVERIFY(waitUntil([&] { return sim->value("position").toInt() > base.toInt() + 5; }, 5000));
    QCOMPARE(exchange(stop), ack);
    QVERIFY(status()[2] & 1);
    const qint64 stopped = eventAt("cleaning 38 stop, return");
    const QString line = [&] {
        for (const SimProcess::LogLine &l : sim->log())
            if (l.text.contains("stop, return"))
                return l.text;
        return QString();
    }();
    const qint64 back = line.section(' ', 4, 4).toLongLong();
    QVERIFY2(back > 0 && back < 28200, qPrintable(line));
    QCOMPARE(exchange(stop), ack);                             // a second stop changes nothing
    QVERIFY(eventAt("cleaning 38 end") >= stopped + back - 5); // log times are whole ms
    QCOMPARE(sim->value("position"), base);

    // The air-duct purge.
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_FAST_CLEAN, {0x7F})), ack);
    QCOMPARE(sim->value("purge"), QString("1"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_FAST_CLEAN, {0x00})), ack);
    QCOMPARE(sim->value("purge"), QString("0"));
}

QString TestControllerSim::releaseBits()
{
    const Bytes s = status();
    return QString("%1%2%3").arg((s[2] >> 1) & 1).arg((s[2] >> 2) & 1).arg((s[2] >> 3) & 1);
}

void TestControllerSim::severalValuesInOneLine()
{
    QCOMPARE(releaseBits(), QString("001"));
    QVERIFY(sim->ok("set cutRelease_flag_a=1 cutRelease_flag_b=1 glassPresence=0"));
    QCOMPARE(releaseBits(), QString("110"));
    QVERIFY(sim->ok("set cutRelease_flag_b=0 temperature=90"));
    QCOMPARE(releaseBits(), QString("100"));
    QCOMPARE(sim->value("temperature"), QString("90"));
    QVERIFY(sim->command("set glassPresence=1 nothing=1").startsWith("error"));
}

void TestControllerSim::bladeReleaseModel()
{
    const Bytes cut = ProtocolConversion::BuildCommand(CMD_CUT_RELEASE);
    const QString ack = "f37f7ffc";
    QVERIFY(sim->ok("set releaseFrames 2"));
    QVERIFY(sim->ok("set releaseHoldMs 300"));
    QVERIFY(sim->ok("set releaseSettleMs 0"));
    QVERIFY(sim->ok("set bladeMount 0x0F"));
    QVERIFY(sim->ok("release auto"));
    QCOMPARE(sim->value("release"), QString("idle"));
    QCOMPARE(sim->value("machineOpen"), QString("0")); // the lid open for the blade change
    QCOMPARE(releaseBits(), QString("000"));
    struct Step {
        const char *phase;
        const char *bits;
        int frames; // 0x0A frames that move it on
    };
    for (const Step &st : {Step{"lowering", "101", 1}, Step{"hub", "111", 2}}) {
        for (int i = 0; i < st.frames; ++i)
            QCOMPARE(exchange(cut), ack);
        QCOMPARE(sim->value("release"), QString(st.phase));
        QCOMPARE(releaseBits(), QString(st.bits));
    }
    // The hub holds for releaseHoldMs, then the blade is off the shaft.
    QVERIFY(eventAt("release off") > 0);
    QCOMPARE(releaseBits(), QString("110"));
    for (const Step &st :
         {Step{"lifting", "101", 1}, Step{"check", "010", 2}, Step{"locking", "111", 2}, Step{"idle", "000", 2}}) {
        for (int i = 0; i < st.frames; ++i) {
            if (QString(st.phase) == "locking" && i == 0) // the mount question in between
                QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_BLADE_MOUNT_STATE)), QString("f3740f7bfc"));
            QCOMPARE(exchange(cut), ack);
        }
        QCOMPARE(sim->value("release"), QString(st.phase));
        QCOMPARE(releaseBits(), QString(st.bits));
    }

    // Stopped by 0x0C or by a first move; two moves down: the blade off again;
    // two moves up: back to idle.
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_STOP_RELEASE)), ack);
    QCOMPARE(sim->value("release"), QString("stopped"));
    QCOMPARE(releaseBits(), QString("100"));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_MOVE_DOWN)), ack);
    QCOMPARE(sim->value("release"), QString("off"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_MOVE_UP)), ack);
    QCOMPARE(sim->value("release"), QString("stopped"));
    for (int i = 0; i < 2; ++i)
        QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_MOVE_UP)), ack);
    QCOMPARE(sim->value("release"), QString("idle"));

    QVERIFY(sim->ok("release next"));
    QCOMPARE(sim->value("release"), QString("lowering"));
    QVERIFY(sim->ok("release locking"));
    QCOMPARE(releaseBits(), QString("111"));
    QVERIFY(sim->ok("release off"));
    QCOMPARE(sim->value("release"), QString("none"));
    QCOMPARE(sim->value("machineOpen"), QString("1"));
    QCOMPARE(releaseBits(), QString("001"));
    // Without the model the frames change nothing.
    QCOMPARE(exchange(cut), ack);
    QCOMPARE(releaseBits(), QString("001"));

    // A held touch goes on after the frame that moved the phase on, until the
    // panel's next poll: those frames count for nothing for releaseSettleMs.
    QVERIFY(sim->ok("set releaseSettleMs 800"));
    QVERIFY(sim->ok("release lowering"));
    QCOMPARE(exchange(cut), ack);
    QCOMPARE(exchange(cut), ack);
    QCOMPARE(sim->value("release"), QString("hub"));
    QVERIFY(sim->ok("release off"));
    QVERIFY(sim->ok("release auto"));
    QCOMPARE(exchange(cut), ack); // idle -> lowering
    QCOMPARE(exchange(cut), ack); // the same hold: ignored
    QCOMPARE(exchange(cut), ack);
    QCOMPARE(sim->value("release"), QString("lowering"));
    QThread::msleep(900);
    QCOMPARE(exchange(cut), ack);
    QCOMPARE(exchange(cut), ack);
    QCOMPARE(sim->value("release"), QString("hub"));
}

void TestControllerSim::bootloaderTakesRecords()
{
    QVERIFY(sim->ok("fwnack 2"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE), 0x04), QString("550fbb04"));
    const Bytes record{0x0F, 0x0F, 0x02, 0xD0, 0x00, 0x00, 0x01, 0x02, 0x2B, 0x04, 0x04, 0x00};
    QCOMPARE(exchange(record, 0x04), QString("0faa04"));
    QCOMPARE(exchange(record, 0x04), QString("0f5504"));
    // In its bootloader the board answers the status poll with the short reply.
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)), QString("f3700272fc"));
    QVERIFY(sim->ok("greeting bad"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE), 0x04), QString("0f04"));
    QVERIFY(sim->ok("greeting ok"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE), 0x04), QString("550fbb04"));
    QCOMPARE(exchange(record, 0x04), QString("0faa04"));
    const Bytes end{0x0F, 0x0F, 0x00, 0x00, 0x00, 0x01, 0xFF, 0x04, 0x04, 0x00};
    QCOMPARE(exchange(end, 0x04), QString("0faa04"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)), QString("f3700b680013fc"));
    int records = 0;
    for (const SimProcess::LogLine &l : sim->log())
        records += l.kind == "BL";
    QCOMPARE(records, 4);
}

// At 1200 baud a byte takes 11 bit times, 9.17 ms: the status request (4 bytes)
// counts as arrived only after its 37 ms, and the reply (7 bytes) leaves at the
// same pace. Load can only make the exchange slower, never faster.
void TestControllerSim::lineTakesTheWireTimeOfEveryByte()
{
    QVERIFY(restartSim({"--line-rate", "1200"}));
    sim->clearLog();
    const double byteMs = 11 * 1000.0 / 1200;
    const qint64 sentAt = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer t;
    t.start();
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)), QString("f3700b680013fc"));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    QVERIFY2(ms >= 11 * byteMs, qPrintable(QString::number(ms)));
    qint64 arrivedAt = 0;
    for (const SimProcess::LogLine &l : sim->log())
        if (l.kind == "RX" && l.text == "f37070fc")
            arrivedAt = l.ms;
    QVERIFY(arrivedAt > 0);
    QVERIFY2(arrivedAt - sentAt >= qint64(4 * byteMs), qPrintable(QString::number(arrivedAt - sentAt)));
}

void TestControllerSim::lineRateIsChecked_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no pacing") << "0" << true;
    QTest::newRow("the machine's line") << "9600" << true;
    QTest::newRow("negative") << "-9600" << false;
    QTest::newRow("not a number") << "fast" << false;
}

void TestControllerSim::lineRateIsChecked()
{
    QFETCH(QString, rate);
    QFETCH(bool, accepted);
    if (accepted) {
        QVERIFY(restartSim({"--line-rate", rate}));
        QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)), QString("f3700b680013fc"));
        return;
    }
    QProcess refused;
    refused.setProcessChannelMode(QProcess::MergedChannels);
    refused.start(SimProcess::binary(), {"--root", root->root(), "--line-rate", rate});
    QVERIFY(refused.waitForFinished(30000));
    QVERIFY(refused.exitCode() != 0);
    // It left the line and the control socket of the running simulator alone.
    QVERIFY(sim->ok("ping"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_GET_STATUS)), QString("f3700b680013fc"));
}

void TestControllerSim::stopRemovesTheLink()
{
    QVERIFY(QFileInfo(root->path("/dev/ttymxc1")).isSymLink());
    sim->stop();
    QVERIFY(!QFileInfo(root->path("/dev/ttymxc1")).isSymLink());
    QVERIFY(!sim->isRunning());
}

QTEST_GUILESS_MAIN(TestControllerSim)
#include "tst_controllersim.moc"
