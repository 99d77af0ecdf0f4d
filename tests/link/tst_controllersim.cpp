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
    void bootloaderTakesRecords();
    void lineTakesTheWireTimeOfEveryByte();
    void lineRateIsChecked_data();
    void lineRateIsChecked();
    void stopRemovesTheLink();

private:
    QString exchange(const Bytes &frame, unsigned char terminator = 0xFC);
    // A simulator with these arguments in place of the test's, the port opened again.
    bool restartSim(const QStringList &args);
    Bytes status();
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

Bytes TestControllerSim::status()
{
    port->discardInput();
    port->send_data(ProtocolConversion::BuildCommand(CMD_GET_STATUS));
    Bytes reply;
    port->receive(200, &reply, 0xFC);
    return ProtocolConversion::RequestResponse(reply);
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
    QThread::msleep(500); // the late reply arrives meanwhile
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
    QList<int> steps;
    QList<bool> milling;
    QElapsedTimer t;
    t.start();
    bool sawWorking = false;
    while (t.elapsed() < 5000) {
        const Bytes s = status();
        QCOMPARE(int(s.size()), 4);
        const bool workingBit = s[2] & 1;
        if (workingBit)
            sawWorking = true;
        else if (sawWorking)
            break;
        if (steps.isEmpty() || steps.last() != s[3]) {
            steps << s[3];
            milling << bool(s[1] & 0x10);
        }
        QThread::msleep(20);
    }
    QVERIFY(sawWorking);
    // Above the product, four milled steps, end of milling, two down/up cycles.
    QCOMPARE(steps, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 127, 112, 127, 112, 127}));
    QCOMPARE(milling, (QList<bool>{false, false, false, false, true, true, true, true, false, false, false, false,
                          false}));

    // Too much product: the board waits at step 0 until it is told to go on.
    QVERIFY(sim->ok("toomuch on"));
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_START_WORK)), QString("f37f7ffc"));
    QThread::msleep(300);
    Bytes s = status();
    QVERIFY(s[1] & 0x20);
    QCOMPARE(int(s[3]), 0);
    QCOMPARE(exchange(ProtocolConversion::BuildCommand(CMD_TOO_MUCH_MATERIAL, {0})), QString("f37f7ffc"));
    QThread::msleep(350);
    s = status();
    QVERIFY(!(s[1] & 0x20));
    QVERIFY(!(s[2] & 1));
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
