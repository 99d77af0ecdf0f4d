#include "protocolconversion.h"
#include "serialcom.h"
#include "simprocess.h"
#include "testroot.h"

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
    void stopRemovesTheLink();

private:
    QString exchange(const Bytes &frame, unsigned char terminator = 0xFC);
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
    Bytes late;
    QVERIFY(waitUntil(
        [&]() {
            port->receive(200, &late, 0xFC);
            return frameHex(late) == "f37f7ffc";
        },
        10000));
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

void TestControllerSim::stopRemovesTheLink()
{
    QVERIFY(QFileInfo(root->path("/dev/ttymxc1")).isSymLink());
    sim->stop();
    QVERIFY(!QFileInfo(root->path("/dev/ttymxc1")).isSymLink());
    QVERIFY(!sim->isRunning());
}

QTEST_GUILESS_MAIN(TestControllerSim)
#include "tst_controllersim.moc"
