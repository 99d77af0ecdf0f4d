#include "protocolconversion.h"
#include "replymatcher.h"
#include "simprocess.h"
#include "vars.h"
#include "worksettings.h"

#include <QtTest>

using Bytes = std::vector<unsigned char>;
Q_DECLARE_METATYPE(Bytes)

namespace {
Bytes fromHex(const char *text)
{
    const QByteArray raw = QByteArray::fromHex(QByteArray(text));
    return Bytes(raw.begin(), raw.end());
}
} // namespace

class TestProtocolConversion : public QObject
{
    Q_OBJECT
private slots:
    void goldenFrames_data();
    void goldenFrames();
    void acknowledgement_data();
    void acknowledgement();
    void dataReply();
    void statusDecoding();
    void shortStatusReplyOnlyBeforeTheFirst();
    void malformedStatusChangesNothing();
    void jobStartSequence();
    void eightBitBytesAreRefused();
    void repliesGoToTheirRequest_data();
    void repliesGoToTheirRequest();
    void framesAreTakenOneByOne();
};

void TestProtocolConversion::goldenFrames_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<Bytes>("payload");
    QTest::addColumn<QString>("frame");

    const Bytes none;
    QTest::newRow("set milling 2 portions x 2 steps") << int(CMD_SET_MILLING) << fromHex("0205050508")
                                                      << "f30102050505080efc";
    Bytes emulsion(41, 0);
    emulsion[0] = 0;
    for (int k = 0; k < 7; ++k) {
        emulsion[size_t(1 + 5 * k)] = k < 2 ? 2 : 127;
        emulsion[size_t(2 + 5 * k)] = 5;
        emulsion[size_t(3 + 5 * k)] = 8;
        emulsion[size_t(4 + 5 * k)] = 15;
        emulsion[size_t(5 + 5 * k)] = 10;
    }
    emulsion[36] = 127;
    QTest::newRow("set emulsion")
        << int(CMD_SET_EMULSION) << emulsion
        << "f302000205080f0a0205"
           "080f0a7f05080f0a7f05"
           "080f0a7f05080f0a7f05"
           "080f0a7f05080f0a7f00"
           "0000000afc";
    QTest::newRow("start work") << int(CMD_START_WORK) << none << "f30303fc";
    QTest::newRow("stop work") << int(CMD_STOP_WORK) << none << "f30404fc";
    QTest::newRow("cut release") << int(CMD_CUT_RELEASE) << none << "f30a0afc";
    QTest::newRow("cut clean") << int(CMD_CUT_CLEAN) << none << "f30b0bfc";
    QTest::newRow("stop release") << int(CMD_STOP_RELEASE) << none << "f30c0cfc";
    QTest::newRow("move up") << int(CMD_MOVE_UP) << none << "f30d0dfc";
    QTest::newRow("move down") << int(CMD_MOVE_DOWN) << none << "f30e0efc";
    QTest::newRow("glass dimension") << int(CMD_SET_GLASS_DIMENSION) << none << "f30f0ffc";
    QTest::newRow("too much yes") << int(CMD_TOO_MUCH_MATERIAL) << fromHex("7f") << "f3107f6ffc";
    QTest::newRow("too much no") << int(CMD_TOO_MUCH_MATERIAL) << fromHex("00") << "f3100010fc";
    QTest::newRow("custom clean 38") << int(CMD_CUSTOM_CLEAN) << fromHex("26") << "f3112637fc";
    QTest::newRow("rework") << int(CMD_REWORK) << none << "f31212fc";
    QTest::newRow("shaft clean") << int(CMD_TREE_CLEAN) << none << "f31313fc";
    QTest::newRow("repetitions 3") << int(CMD_SET_EMULSION_REPETITION) << fromHex("03") << "f3140317fc";
    QTest::newRow("purge on") << int(CMD_FAST_CLEAN) << fromHex("7f") << "f3157f6afc";
    QTest::newRow("purge off") << int(CMD_FAST_CLEAN) << fromHex("00") << "f3150015fc";
    QTest::newRow("mains 50 Hz") << int(CMD_SET_MAIN_LINE) << fromHex("05") << "f3160513fc";
    QTest::newRow("mains 60 Hz") << int(CMD_SET_MAIN_LINE) << fromHex("06") << "f3160610fc";
    QTest::newRow("mains 60 Hz 110 V") << int(CMD_SET_MAIN_LINE) << fromHex("060b") << "f316060b1bfc";
    QTest::newRow("firmware update") << int(CMD_FIRMWARE_UPDATE) << none << "f33030fc";
    QTest::newRow("status") << int(CMD_GET_STATUS) << none << "f37070fc";
    QTest::newRow("temperature") << int(CMD_GET_TEMPERATURE) << none << "f37171fc";
    QTest::newRow("absorption") << int(CMD_GET_ABSORPTION) << none << "f37272fc";
    QTest::newRow("error") << int(CMD_GET_ERROR) << none << "f37373fc";
    QTest::newRow("blade mount") << int(CMD_GET_BLADE_MOUNT_STATE) << none << "f37474fc";
    QTest::newRow("residual steps") << int(CMD_GET_RESIDUAL_STEP) << none << "f37575fc";
    QTest::newRow("firmware version") << int(CMD_GET_FW_VERSION) << none << "f37676fc";
    QTest::newRow("sensor state") << int(CMD_GET_SENSOR_STATE) << none << "f37777fc";
    QTest::newRow("shaft position") << int(CMD_GET_TREE_POSITION) << none << "f37878fc";
    QTest::newRow("acknowledgement") << int(CMD_ACK) << none << "f37f7ffc";
}

void TestProtocolConversion::goldenFrames()
{
    QFETCH(int, id);
    QFETCH(Bytes, payload);
    QFETCH(QString, frame);
    QCOMPARE(frameHex(ProtocolConversion::BuildCommand(uint8_t(id), payload)), frame);
    if (payload.empty())
        QCOMPARE(frameHex(ProtocolConversion::BuildCommand(uint8_t(id))), frame);
    // Every byte between the markers stays below 0x80.
    const Bytes built = ProtocolConversion::BuildCommand(uint8_t(id), payload);
    for (size_t i = 1; i + 1 < built.size(); ++i)
        QVERIFY(built[i] < 0x80);
}

void TestProtocolConversion::acknowledgement_data()
{
    QTest::addColumn<Bytes>("reply");
    QTest::addColumn<bool>("ack");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("packet");

    QTest::newRow("ack") << fromHex("f37f7ffc") << true << 0 << "7f7f";
    QTest::newRow("bad checksum") << fromHex("f37f7efc") << false << 2 << "7f7e";
    QTest::newRow("refusal") << fromHex("f30404fc") << false << 0 << "0404";
    QTest::newRow("noise before") << fromHex("0011f37f7ffc") << true << 0 << "7f7f";
    QTest::newRow("end marker in noise") << fromHex("fc11f37f7ffc") << true << 0 << "7f7f";
    QTest::newRow("second start restarts") << fromHex("f301f37f7ffc") << true << 0 << "7f7f";
    QTest::newRow("no end marker") << fromHex("f37f7f") << false << 4 << "";
    QTest::newRow("no start marker") << fromHex("7f7ffc") << false << 4 << "";
    QTest::newRow("empty") << Bytes() << false << 4 << "";
    QTest::newRow("empty frame") << fromHex("f3fc") << false << 0 << "";
    QTest::newRow("bytes after the frame") << fromHex("f37f7ffcf30404fc") << true << 0 << "7f7f";
    // Longer frames of id 7F with a right checksum are no acknowledgement.
    QTest::newRow("a byte more") << fromHex("000000f37f7f00fc") << false << 0 << "7f7f00";
    QTest::newRow("data of id 7f") << fromHex("f37f017efc") << false << 0 << "7f017e";
}

void TestProtocolConversion::acknowledgement()
{
    QFETCH(Bytes, reply);
    QFETCH(bool, ack);
    QFETCH(int, error);
    QFETCH(QString, packet);
    QCOMPARE(frameHex(ProtocolConversion::GetPacket(reply)), packet);
    QCOMPARE(ProtocolConversion::CommandResponse(reply), ack);
    QCOMPARE(int(ProtocolConversion::error_occured), error);
}

void TestProtocolConversion::dataReply()
{
    QCOMPARE(frameHex(ProtocolConversion::RequestResponse(fromHex("f3765008230dfc"))), QString("76500823"));
    QCOMPARE(int(ProtocolConversion::error_occured), 0);
    QVERIFY(ProtocolConversion::RequestResponse(fromHex("f3765008230cfc")).empty());
    QCOMPARE(int(ProtocolConversion::error_occured), 2);
    QVERIFY(ProtocolConversion::RequestResponse(fromHex("f3765008")).empty());
    QCOMPARE(int(ProtocolConversion::error_occured), 4);
    QCOMPARE(int(ProtocolConversion::CalcCheckSum(Bytes())), 0);
    QVERIFY(!ProtocolConversion::VerifyCheckSum(Bytes()));
}

void TestProtocolConversion::statusDecoding()
{
    firstResponseHandshakeRecieved = false;
    oringPresence = hardContent = millingOn = fullGlass = hardwareMachineError = true;
    ProtocolConversion::HandshakeResponse(fromHex("f37009280554fc"));
    QVERIFY(machineCloseOk);
    QVERIFY(machineReady);
    QVERIFY(!oringPresence && !hardContent && !millingOn && !fullGlass && !hardwareMachineError);
    QVERIFY(glassPresence);
    QVERIFY(machineOpen);
    QVERIFY(!working && !cutRelease_flag_a && !cutRelease_flag_b && !machineOpen45 && !glassBigPresence);
    QCOMPARE(int(actualStep), 5);
    QVERIFY(firstResponseHandshakeRecieved);

    // Every bit of both status bytes, and the step's bit 7 dropped.
    const Bytes all{0xF3, CMD_GET_STATUS, 0x7F, 0x7F, 0xFF, 0x70 ^ 0xFF, 0xFC};
    ProtocolConversion::HandshakeResponse(all);
    for (bool b : {bool(machineCloseOk), bool(oringPresence), bool(hardContent), bool(machineReady),
             bool(millingOn), bool(fullGlass), bool(hardwareMachineError), bool(working), bool(cutRelease_flag_a),
             bool(cutRelease_flag_b), bool(glassPresence), bool(machineOpen45), bool(machineOpen),
             bool(glassBigPresence)})
        QVERIFY(b);
    QCOMPARE(int(actualStep), 0x7F);
}

void TestProtocolConversion::shortStatusReplyOnlyBeforeTheFirst()
{
    machineReady = true;
    actualStep = 9;
    fwNotFound = false;
    firstResponseHandshakeRecieved = false;
    ProtocolConversion::HandshakeResponse(fromHex("f3700272fc"));
    QVERIFY(fwNotFound);
    QVERIFY(machineReady);
    QCOMPARE(int(actualStep), 9);
    QVERIFY(firstResponseHandshakeRecieved);

    fwNotFound = false;
    ProtocolConversion::HandshakeResponse(fromHex("f3700272fc"));
    QVERIFY(!fwNotFound);
    QVERIFY(machineReady);
}

void TestProtocolConversion::malformedStatusChangesNothing()
{
    firstResponseHandshakeRecieved = false;
    machineReady = true;
    ProtocolConversion::HandshakeResponse(fromHex("f37009280555fc"));
    ProtocolConversion::HandshakeResponse(fromHex("f3700928"));
    ProtocolConversion::HandshakeResponse(Bytes());
    QVERIFY(!firstResponseHandshakeRecieved);
    QVERIFY(machineReady);
    // One or two bytes: ignored, but a reply all the same.
    ProtocolConversion::HandshakeResponse(fromHex("f37070fc"));
    QVERIFY(machineReady);
    QVERIFY(firstResponseHandshakeRecieved);
}

void TestProtocolConversion::jobStartSequence()
{
    WorkSettings ws;
    ws.setPortion(3);
    for (bool rework : {false, true}) {
        reworkSet = rework;
        std::queue<Bytes> frames = ProtocolConversion::BuildSequenceMsg(ws);
        QList<int> ids;
        QList<Bytes> all;
        while (!frames.empty()) {
            ids << frames.front()[1];
            all << frames.front();
            frames.pop();
        }
        QCOMPARE(ids, rework ? (QList<int>{1, 2, 20, 18, 3}) : (QList<int>{1, 2, 20, 3}));
        QCOMPARE(all[0], ProtocolConversion::BuildCommand(CMD_SET_MILLING, ws.getMillingCmdByte()));
        QCOMPARE(all[1], ProtocolConversion::BuildCommand(CMD_SET_EMULSION, ws.getEmulsionCmdByte()));
        QCOMPARE(all[2], ProtocolConversion::BuildCommand(CMD_SET_EMULSION_REPETITION, ws.getEmulsionRepetionCmdByte()));
        QCOMPARE(int(all[0][2]), 3);
    }
    reworkSet = false;
}

void TestProtocolConversion::eightBitBytesAreRefused()
{
    QVERIFY(ProtocolConversion::BuildCommand(0x10, Bytes{0x80}).empty());
    QVERIFY(ProtocolConversion::BuildCommand(0x16, Bytes{0x05, 0xFC}).empty());
    QVERIFY(ProtocolConversion::BuildCommand(0x80).empty());
    QCOMPARE(ProtocolConversion::BuildCommand(0x10, Bytes{0x7F}), (Bytes{0xF3, 0x10, 0x7F, 0x6F, 0xFC}));
}

void TestProtocolConversion::repliesGoToTheirRequest_data()
{
    // Steps: "> ID" a request goes out, "R ID" it goes out again as a retry,
    // "< HEX V" a frame comes while the last request waits and is judged A (its
    // answer), D (damaged), O (another's or none's) or P (held: ours unless
    // another one for us comes), "S 1|0" the line falls silent and a held frame
    // is (or no frame is) the answer, "<+ HEX V" the same with
    // a whole frame right behind it, "~ HEX" a frame is found on the line before a
    // request, "+ MS" time passes, "Q" the link leaves the line quiet (nothing
    // to send until its next poll), "M ID 1|0" whether a reply to request ID
    // came while the link waited for another one (taken once), "H HEX V" a
    // retry is due and these bytes ("-" none) wait on the line: its reply is
    // among them (A), one is held (P), none is its (O), "U MS|-" the line is not
    // silent for the frame held for the request before MS from now (none held).
    // "S" and "H" take the id of the request they are about last when it is
    // not the last one sent.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("late acknowledgement of the first try") << QStringList{"> 01", "R 01", "< f37f7ffc A"};
    // After a retry, the next command's first acknowledgement is held: its
    // own when the line falls silent behind it (the first try's reply was
    // lost), the left-over try's when a second one follows (it was late).
    QTest::newRow("lost first try, then the next command")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "< f37f7ffc P", "S 1", "> 14", "< f37f7ffc A"};
    QTest::newRow("late first try, then the next command")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "< f37f7ffc P", "< f37f7ffc A", "> 14",
               "< f37f7ffc A"};
    QTest::newRow("lost acknowledgements along a job")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "< f37f7ffc P", "S 1", "> 14", "R 14", "R 14",
               "< f37f7ffc A", "> 03", "< f37f7ffc P", "S 1", "> 70", "< f3700b680013fc A"};
    QTest::newRow("refusal behind a left-over's late reply")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 03", "< f37f7ffc P", "< f30303fc A"};
    QTest::newRow("left-over's refusal") // a board that refuses the second START
        << QStringList{"> 03", "R 03", "< f37f7ffc A", "> 04", "< f30303fc O", "< f37f7ffc A"};
    QTest::newRow("left-overs forgotten on a quiet line")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "Q", "> 02", "< f37f7ffc A"};
    QTest::newRow("nothing held: silence is no reply") << QStringList{"> 01", "S 0", "R 01", "< f37f7ffc A"};
    // An earlier request still on the line: a frame for both is held, the
    // earlier one's when another follows, ours when the line falls silent.
    QTest::newRow("earlier job frame of the same bytes")
        << QStringList{"> 01", "> 01", "< f37f7ffc P", "< f37f7ffc A"};
    QTest::newRow("late first half of the shaft position")
        << QStringList{"> 78", "> 78", "< f378000078fc P", "< f378013049fc A"};
    QTest::newRow("lost first half of the shaft position")
        << QStringList{"> 78", "> 78", "< f378013049fc P", "S 1", "> 70", "< f3700b680013fc A"};
    // The line is not silent for a held frame before the time between the
    // request that may own it and ours has passed again since it came: the
    // board answers ours as much later.
    QTest::newRow("late first half, held as long as the halves were apart")
        << QStringList{"> 78", "+ 300", "> 78", "+ 140", "< f378000078fc P", "U 310", "+ 300",
               "< f378013049fc A", "U -"};
    QTest::newRow("the left-over's or ours, held as long as the tries were apart")
        << QStringList{"> 01", "+ 1000", "R 01", "< f37f7ffc A", "> 02", "< f37f7ffc P", "U 10"};
    QTest::newRow("late first half, the second already behind it")
        << QStringList{"> 78", "> 78", "<+ f378000078fc O", "< f378013049fc A"};
    QTest::newRow("late reply to a data request tried again")
        << QStringList{"> 74", "R 74", "< f3740f7bfc A"};
    QTest::newRow("acknowledgement of the command before")
        << QStringList{"> 04", "> 0c", "< f37f7ffc P", "< f37f7ffc A"};
    QTest::newRow("acknowledgement of the command before, own behind it")
        << QStringList{"> 04", "> 0c", "<+ f37f7ffc O", "< f37f7ffc A"};
    QTest::newRow("lost acknowledgement of the command before")
        << QStringList{"> 04", "> 0c", "< f37f7ffc P", "S 1", "> 0d", "< f37f7ffc A"};
    // The frame tried is given up or taken out of the queue: the line counts
    // as after a quiet pass.
    QTest::newRow("tried frame taken out, the next command")
        << QStringList{"> 0e", "Q", "> 0d", "< f37f7ffc A"};
    QTest::newRow("tried frame taken out, its late acknowledgement before the next")
        << QStringList{"> 0e", "Q", "~ f37f7ffc", "> 0d", "< f37f7ffc A"};
    QTest::newRow("given up, the next refused")
        << QStringList{"> 01", "R 01", "R 01", "Q", "> 03", "< f30303fc A"};
    QTest::newRow("status reply to a temperature request")
        << QStringList{"> 70", "> 71", "< f3700b680013fc O", "< f3714031fc A"};
    QTest::newRow("refusal carries its id") << QStringList{"> 01", "> 03", "< f30303fc A"};
    QTest::newRow("late refusal of the command before")
        << QStringList{"> 01", "> 02", "< f30101fc O", "< f37f7ffc A"};
    QTest::newRow("own data reply forgets the lost commands")
        << QStringList{"> 01", "> 70", "< f3700b680013fc A", "> 02", "< f37f7ffc A"};
    QTest::newRow("acknowledgement to a data request")
        << QStringList{"> 04", "> 70", "< f37f7ffc O", "> 0c", "< f37f7ffc A"};
    QTest::newRow("damaged") << QStringList{"> 04", "< f37f7efc D"};
    QTest::newRow("damaged while an earlier one waits")
        << QStringList{"> 04", "> 0c", "< f37f7efc O", "< f37f7ffc A"};
    QTest::newRow("found on the line before the request")
        << QStringList{"> 04", "~ f37f7ffc", "> 0c", "< f37f7ffc A"};
    QTest::newRow("lost after the late limit") << QStringList{"> 04", "+ 3001", "> 0c", "< f37f7ffc A"};
    QTest::newRow("still awaited within the limit")
        << QStringList{"> 04", "+ 2900", "> 0c", "< f37f7ffc P", "< f37f7ffc A"};
    // A lost status reply: the next poll takes its own reply, after a quiet
    // line or a reply to a later request in the same tick.
    QTest::newRow("lost status reply, then a quiet line")
        << QStringList{"> 70", "Q", "> 70", "< f3700b680013fc A"};
    QTest::newRow("lost status reply, then the temperature")
        << QStringList{"> 70", "> 71", "< f3714031fc A", "> 70", "< f3700b680013fc A"};
    QTest::newRow("late status reply after a quiet line") // taken for the newer poll: both are status
        << QStringList{"> 70", "Q", "> 70", "< f3700b680013fc A", "< f3700b680013fc O"};
    // Nothing earlier on the line: the first frame that answers is the
    // reply, whatever comes behind it.
    QTest::newRow("late and the next reply behind it")
        << QStringList{"> 70", "Q", "> 70", "<+ f3700b680013fc A"};
    QTest::newRow("two replies behind each other, nothing earlier")
        << QStringList{"> 04", "<+ f37f7ffc A"};
    QTest::newRow("a whole frame behind the start's acknowledgement")
        << QStringList{"> 01", "< f37f7ffc A", "> 03", "<+ f37f7ffc A"};
    // A refusal in any form; a reply that another request still waits for
    // stays that request's.
    QTest::newRow("refusal with another id") << QStringList{"> 03", "< f30101fc A"};
    QTest::newRow("refusal with the id of a data request") << QStringList{"> 03", "< f3714031fc A"};
    QTest::newRow("late status reply while a command waits")
        << QStringList{"> 70", "Q", "> 03", "< f3700b680013fc O", "< f30303fc A"};
    QTest::newRow("damaged reply to a command") << QStringList{"> 70", "Q", "> 03", "< f37f7efc D"};
    // Answered while the link waited for something else: the retry is not needed.
    QTest::newRow("acknowledgement during a poll")
        << QStringList{"> 01", "> 70", "< f37f7ffc O", "< f3700b680013fc A", "M 01 1", "M 01 0"};
    QTest::newRow("acknowledgement before the retry")
        << QStringList{"> 01", "~ f37f7ffc", "M 01 1"};
    QTest::newRow("sent again: the old answer is not kept")
        << QStringList{"> 01", "> 70", "< f37f7ffc O", "R 01", "M 01 0"};
    QTest::newRow("own answer is not kept") << QStringList{"> 01", "< f37f7ffc A", "M 01 0"};
    // A retry is due and the line holds what came since the try.
    QTest::newRow("late acknowledgement in hand") << QStringList{"> 03", "H f37f7ffc A"};
    QTest::newRow("in hand with a stray byte behind") << QStringList{"> 03", "H 0011f37f7ffcf3 A"};
    QTest::newRow("refusal in hand") << QStringList{"> 03", "H f30303fc A"};
    QTest::newRow("nothing in hand") << QStringList{"> 03", "H f37f O", "R 03", "< f37f7ffc A"};
    QTest::newRow("damaged in hand: the retry goes")
        << QStringList{"> 03", "H f37f7efc O", "R 03", "< f37f7ffc A"};
    QTest::newRow("another request's reply in hand")
        << QStringList{"> 04", "> 03", "H f30404fc O", "R 03", "< f37f7ffc A"};
    // A left-over try could take what is in hand: it is held, and the link
    // reads on until the line falls silent or another frame comes.
    QTest::newRow("in hand: the left-over's, then silence")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "H f37f7ffc P", "S 1", "> 14", "< f37f7ffc A"};
    QTest::newRow("in hand: the left-over's, then our own")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "H f37f7ffc P", "< f37f7ffc A", "> 14",
               "< f37f7ffc A"};
    QTest::newRow("in hand: the left-over's and our own")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "H f37f7ffcf37f7ffc A", "> 14", "< f37f7ffc A"};
    // A held frame stays held whatever frame for nobody comes behind it, until
    // the line falls silent or a frame for it releases it.
    QTest::newRow("in hand: held, a frame for nobody behind it")
        << QStringList{"> 74", "R 74", "< f3740f7bfc A", "> 74", "H f3740f7bfcf37f7ffc P", "S 1", "M 74 0"};
    QTest::newRow("in hand: held, a frame for nobody, then our own")
        << QStringList{"> 74", "R 74", "< f3740f7bfc A", "> 74", "H f3740f7bfcf37f7ffc P", "< f3740f7bfc A"};
    // ... or a reply to a request sent before it, which shows it was not its.
    QTest::newRow("in hand: held, then the reply of a poll sent before")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 70", "> 02", "H f37f7ffcf3700b680013fc O", "R 02",
               "< f37f7ffc A"};
    // The same late acknowledgement while a poll waits between the try and
    // its retry: held for the command as on the retry path, its own when the
    // poll's reply comes behind it (the retry is spared), or when the line
    // falls silent at the retry; a second one gives the first to the left-over.
    QTest::newRow("during a poll: the left-over's or ours, then the poll's reply")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "> 70", "< f37f7ffc O", "< f3700b680013fc A",
               "M 02 1"};
    QTest::newRow("during a poll: the left-over's and ours")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "> 70", "< f37f7ffc O", "< f37f7ffc O",
               "< f3700b680013fc A", "M 02 1"};
    QTest::newRow("during a poll: the poll's reply lost, then the retry is due")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "> 70", "< f37f7ffc O", "S 0", "H - P 02", "S 1 02",
               "M 02 0"};
    QTest::newRow("before a poll: the left-over's or ours")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "~ f37f7ffc", "> 70", "< f3700b680013fc A",
               "M 02 1"};
    QTest::newRow("during a poll: nothing for the command, the retry goes")
        << QStringList{"> 01", "R 01", "< f37f7ffc A", "> 02", "> 70", "< f3700b680013fc A", "M 02 0",
               "H - O 02", "R 02", "< f37f7ffc A"};
    // Markers with less than an id and a checksum between them are noise:
    // no refusal, no damaged reply; the acknowledgement behind them answers.
    QTest::newRow("empty frame before the acknowledgement")
        << QStringList{"> 03", "< f3fc O", "< f37f7ffc A"};
    QTest::newRow("one byte between the markers")
        << QStringList{"> 03", "< f300fc O", "< f37ffc O", "< f37f7ffc A"};
    QTest::newRow("noise in hand before the acknowledgement") << QStringList{"> 03", "H f3f3fc00f37f7ffc A"};
    QTest::newRow("noise in hand only") << QStringList{"> 03", "H f3f3fc00f300fc O", "R 03", "< f37f7ffc A"};
    QTest::newRow("noise before a poll") << QStringList{"> 03", "~ f3fc", "~ f300fc", "M 03 0"};
}

void TestProtocolConversion::repliesGoToTheirRequest()
{
    QFETCH(QStringList, steps);
    ReplyMatcher matcher(std::chrono::milliseconds(3000));
    ReplyMatcher::Clock::time_point now{};
    Bytes request;
    unsigned number = 0;
    QMap<int, unsigned> numbers; // by id, the last sent
    for (const QString &step : steps) {
        const QStringList w = step.split(' ');
        now += std::chrono::milliseconds(10);
        const int about = w[0] == "S" ? 2 : 3;
        const unsigned asked = w.size() > about ? numbers.value(w[about].toInt(nullptr, 16)) : number;
        if (w[0] == ">" || w[0] == "R") {
            request = ProtocolConversion::BuildCommand(uchar(w[1].toInt(nullptr, 16)));
            number = matcher.sent(request, now, w[0] == "R");
            numbers[w[1].toInt(nullptr, 16)] = number;
        } else if (w[0] == "~") {
            matcher.passed(fromHex(qPrintable(w[1])), now);
        } else if (w[0] == "+") {
            now += std::chrono::milliseconds(w[1].toInt());
        } else if (w[0] == "S") {
            Bytes reply;
            QCOMPARE(matcher.silence(asked, &reply, now), w[1] == "1");
        } else if (w[0] == "Q") {
            matcher.lineQuiet();
        } else if (w[0] == "U") {
            const ReplyMatcher::Clock::time_point until = matcher.heldUntil(asked);
            if (w[1] == "-")
                QCOMPARE(until.time_since_epoch().count(), 0);
            else
                QCOMPARE(int(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()), w[1].toInt());
        } else if (w[0] == "H") {
            Bytes line = fromHex(qPrintable(w[1]));
            Bytes reply;
            const ReplyMatcher::Verdict v = matcher.replyInHand(asked, &line, &reply, now);
            QVERIFY2(QString("ADOP").at(int(v)) == w[2].at(0), qPrintable(step));
        } else if (w[0] == "M") {
            Bytes reply;
            const Bytes of = ProtocolConversion::BuildCommand(uchar(w[1].toInt(nullptr, 16)));
            QCOMPARE(matcher.answeredMeanwhile(of, &reply, now), w[2] == "1");
        } else {
            const ReplyMatcher::Verdict v = matcher.judge(number, fromHex(qPrintable(w[1])), now, w[0] == "<+");
            QVERIFY2(QString("ADOP").at(int(v)) == w[2].at(0), qPrintable(step));
        }
    }
}

void TestProtocolConversion::framesAreTakenOneByOne()
{
    Bytes line = fromHex("fc0011f37f7ffcf3700b68f3714031fcf3f3fc00f300fcf370");
    Bytes frame;
    QVERIFY(ReplyMatcher::takeFrame(&line, &frame));
    QCOMPARE(frame, fromHex("f37f7ffc"));
    QVERIFY(ReplyMatcher::takeFrame(&line, &frame));
    QCOMPARE(frame, fromHex("f3714031fc")); // a second start marker starts the frame again
    QVERIFY(!ReplyMatcher::takeFrame(&line, &frame)); // F3 FC and F3 00 FC are noise
    QCOMPARE(line, fromHex("f3f3fc00f300fcf370"));
    QVERIFY(ReplyMatcher::opensFrame(line));

    // A frame still coming in: a start marker, bytes a frame can carry, no end.
    QVERIFY(ReplyMatcher::opensFrame(fromHex("f3")));
    QVERIFY(ReplyMatcher::opensFrame(fromHex("f37f")));
    QVERIFY(ReplyMatcher::opensFrame(fromHex("f37f7ffcf370")));
    QVERIFY(!ReplyMatcher::opensFrame(fromHex("f37f7ffc")));
    QVERIFY(!ReplyMatcher::opensFrame(fromHex("0011")));
    QVERIFY(!ReplyMatcher::opensFrame(fromHex("f37f80")));
    QVERIFY(!ReplyMatcher::opensFrame(Bytes()));

    // A frame has begun: a whole one (damaged too) or one still coming in;
    // stray bytes and noise begin none.
    QVERIFY(ReplyMatcher::beginsFrame(fromHex("f37f7ffc")));
    QVERIFY(ReplyMatcher::beginsFrame(fromHex("00f37f7efc")));
    QVERIFY(ReplyMatcher::beginsFrame(fromHex("00f37f")));
    QVERIFY(ReplyMatcher::beginsFrame(fromHex("f3fcf3")));
    QVERIFY(!ReplyMatcher::beginsFrame(fromHex("00")));
    QVERIFY(!ReplyMatcher::beginsFrame(fromHex("f3fc")));
    QVERIFY(!ReplyMatcher::beginsFrame(fromHex("0011f300fc")));
    QVERIFY(!ReplyMatcher::beginsFrame(Bytes()));
}

QTEST_GUILESS_MAIN(TestProtocolConversion)
#include "tst_protocolconversion.moc"
