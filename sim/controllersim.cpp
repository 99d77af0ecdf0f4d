/*
 * Simulates the machine's controller board on a pseudo-terminal. open creates the terminal and
 * links it at a path, and PacedLine hands received bytes to receive. handleInput cuts those bytes
 * into frames or bootloader records, and handleFrame checks each one and dispatches it to
 * answerApplication. Replies pass through writeBytes, where armed faults alter them, then through
 * the outbox, so they leave in write order. Job, cleaning, programme, blade-release and
 * shaft-cleaning state machines run on Qt timers and set the bits that statusReply reports.
 * control reads and sets this state and arms one-shot faults, while logLine timestamps every frame
 * and event.
 */
#include "controllersim.h"

#include "cleaningtimetable.h"
#include "pacedline.h"
#include "protocolconversion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Indexed by the Bit enum below, so the two must keep the same order; stateText and setValue use
// these names for bit i.
const char *const bitNames[14] = {"machineCloseOk", "oringPresence", "hardContent", "machineReady", "millingOn",
    "fullGlass", "hardwareMachineError", "working", "cutRelease_flag_a", "cutRelease_flag_b", "glassPresence",
    "machineOpen45", "machineOpen", "glassBigPresence"};

enum Bit {
    MachineCloseOk,
    OringPresence,
    HardContent,
    MachineReady,
    MillingOn,
    FullGlass,
    HardwareMachineError,
    Working,
    FlagA,
    FlagB,
    GlassPresence,
    MachineOpen45,
    MachineOpen,
    GlassBigPresence
};

// Step values reported in the status reply's third byte; startJob keeps milling step numbers below
// STEP_DOWN so they never meet these two.
const uint8_t STEP_END_MILLING = 0x7F;
const uint8_t STEP_DOWN = 0x70;

QString hex(const std::vector<uint8_t> &bytes)
{
    QString s;
    for (uint8_t b : bytes)
        s += QString::asprintf("%02x", b);
    return s;
}

// Takes decimal or 0x-prefixed hex, e.g. "0x1F" gives 31. On failure *value is left untouched, so
// a caller's default survives a bad option.
bool parseInt(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

// Empty or non-hex text gives an empty vector, which the babble command rejects as an option.
std::vector<uint8_t> parseHex(const QString &text)
{
    const QByteArray raw = QByteArray::fromHex(text.toLatin1());
    return std::vector<uint8_t>(raw.begin(), raw.end());
}

} // namespace

ControllerSim::ControllerSim(QObject *parent) : QObject(parent)
{
    // Power-on status; every other bit starts cleared, and these are what the first status reply
    // reports.
    for (int b : {MachineCloseOk, OringPresence, MachineReady, GlassPresence, MachineOpen, GlassBigPresence})
        setBit(b, true);
    // The machine's times are kept to the millisecond: a coarse timer may
    // fire a twentieth of its interval early.
    for (QTimer *t : {&jobTimer, &outTimer, &cleaningTimer, &programmeStart, &programmeTimer, &programmeMotion,
             &releaseHold, &shaftTimer, &babbleTimer})
        t->setTimerType(Qt::PreciseTimer);
    // Babble goes straight to the line, past writeBytes and the outbox, so no fault, log line or
    // ordering applies to it.
    connect(&babbleTimer, &QTimer::timeout, this, [this]() { line->send(babbleBytes); });
    connect(&jobTimer, &QTimer::timeout, this, &ControllerSim::jobTick);
    // Single-shot: sendDue re-arms it for whichever queued part is due next.
    outTimer.setSingleShot(true);
    connect(&outTimer, &QTimer::timeout, this, &ControllerSim::sendDue);
    cleaningTimer.setSingleShot(true);
    connect(&cleaningTimer, &QTimer::timeout, this, &ControllerSim::cleaningTick);
    programmeStart.setSingleShot(true);
    connect(&programmeStart, &QTimer::timeout, this, &ControllerSim::programmeRises);
    programmeTimer.setSingleShot(true);
    connect(&programmeTimer, &QTimer::timeout, this, &ControllerSim::endProgramme);
    programmeMotion.setInterval(100);
    connect(&programmeMotion, &QTimer::timeout, this, &ControllerSim::moveProgrammeShaft);
    releaseHold.setSingleShot(true);
    // If the release left Hub before the hold ran out, the timeout changes nothing.
    connect(&releaseHold, &QTimer::timeout, this, [this] {
        if (releasePhase == Release::Hub)
            setReleasePhase(Release::Off);
    });
    shaftTimer.setSingleShot(true);
    connect(&shaftTimer, &QTimer::timeout, this, &ControllerSim::shaftTick);
}

// The link is removed only if open got as far as creating it.
ControllerSim::~ControllerSim()
{
    if (!link.isEmpty())
        QFile::remove(link);
    if (slaveFd >= 0)
        ::close(slaveFd);
    if (masterFd >= 0)
        ::close(masterFd);
}

void ControllerSim::setLineRate(int baud)
{
    // Zero or negative becomes 0; open passes this value to the PacedLine it builds.
    lineRate = baud > 0 ? baud : 0;
}

bool ControllerSim::open(const QString &linkPath, QString *error)
{
    masterFd = posix_openpt(O_RDWR | O_NOCTTY);
    if (masterFd < 0 || grantpt(masterFd) != 0 || unlockpt(masterFd) != 0) {
        *error = QString("pseudo-terminal: %1").arg(strerror(errno));
        return false;
    }
    const char *name = ptsname(masterFd);
    if (!name) {
        *error = "pseudo-terminal has no name";
        return false;
    }
    // Holding the device open keeps the line up while the panel closes and
    // reopens it; raw mode until the panel sets its own line settings.
    slaveFd = ::open(name, O_RDWR | O_NOCTTY);
    if (slaveFd >= 0) {
        struct termios tty;
        if (tcgetattr(slaveFd, &tty) == 0) {
            cfmakeraw(&tty);
            tcsetattr(slaveFd, TCSANOW, &tty);
        }
    }
    fcntl(masterFd, F_SETFL, fcntl(masterFd, F_GETFL) | O_NONBLOCK);

    // Any old link or file at the path goes first, since symlink fails when the name already
    // exists.
    QDir().mkpath(QFileInfo(linkPath).absolutePath());
    QFile::remove(linkPath);
    if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0) {
        *error = QString("cannot link %1: %2").arg(linkPath, strerror(errno));
        return false;
    }
    link = linkPath;
    // From here on every byte the panel writes arrives in receive.
    line = new PacedLine(
        masterFd, lineRate, [this](const std::vector<uint8_t> &bytes) { receive(bytes); }, this);
    return true;
}

bool ControllerSim::openLog(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    log.setFileName(path);
    return log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void ControllerSim::logLine(const char *kind, const QString &text)
{
    if (!log.isOpen())
        return;
    // Each line holds milliseconds since the epoch, a kind (RX, TX, EV or BL) and the text. It is
    // flushed at once, so the log is complete up to the last event.
    const QByteArray line = QString("%1 %2 %3\n").arg(QDateTime::currentMSecsSinceEpoch()).arg(kind, text).toLatin1();
    log.write(line);
    log.flush();
}

// ---------------------------------------------------------------- the line

void ControllerSim::receive(const std::vector<uint8_t> &bytes)
{
    // Bytes may arrive split or merged in any way. They collect in input, and handleInput removes
    // only complete units, leaving a partial one for the next call.
    input.insert(input.end(), bytes.begin(), bytes.end());
    handleInput();
}

void ControllerSim::handleInput()
{
    for (;;) {
        // Bootloader record: 0F 0F, count, address (2), type, data, checksum, 04 04 00.
        if (inBootloader && input.size() >= 2 && input[0] == 0x0F && input[1] == 0x0F) {
            if (input.size() < 3)
                return;
            // The count byte plus ten fixed bytes: two lead, count, two address, type, checksum
            // and three trailer. A count of 16 gives a 26-byte record.
            const size_t total = size_t(input[2]) + 10;
            if (input.size() < total)
                return;
            std::vector<uint8_t> packet(input.begin(), input.begin() + long(total));
            input.erase(input.begin(), input.begin() + long(total));
            handleRecord(packet);
            continue;
        }
        // A frame: from its start marker to the first end marker after it.
        auto start = input.begin();
        // Bytes before a start marker are dropped as noise. In the bootloader a 0x0F also stops
        // the skip, since it may begin a record.
        while (start != input.end() && *start != FRAME_START && !(inBootloader && *start == 0x0F))
            ++start;
        input.erase(input.begin(), start);
        if (input.empty() || input[0] != FRAME_START) {
            // A single 0x0F at the end waits for its second byte. A 0x0F followed by anything else
            // is dropped, and unless a start marker comes next the rest waits for the next
            // receive.
            if (input.size() >= 2 && input[0] == 0x0F && input[1] != 0x0F)
                input.erase(input.begin());
            if (input.empty() || input[0] != FRAME_START)
                return;
        }
        // A frame whose end marker has not arrived stays in input for the next receive.
        auto end = std::find(input.begin(), input.end(), uint8_t(FRAME_END));
        if (end == input.end())
            return;
        std::vector<uint8_t> frame(input.begin(), end + 1);
        input.erase(input.begin(), end + 1);
        handleFrame(frame);
    }
}

void ControllerSim::handleFrame(const std::vector<uint8_t> &frame)
{
    logLine("RX", hex(frame));
    const std::vector<uint8_t> packet = ProtocolConversion::GetPacket(frame);
    // A GetPacket error flag, an empty packet or a bad checksum drops the frame with no reply at
    // all.
    if (ProtocolConversion::error_occured != 0 || packet.empty() || !ProtocolConversion::VerifyCheckSum(packet)) {
        logLine("EV", "frame rejected");
        return;
    }
    const uint8_t id = packet[0];
    // The payload is the packet without its first byte, the id, and without its last byte.
    const std::vector<uint8_t> payload(packet.begin() + 1, packet.end() - 1);
    // writeBytes matches armed faults against this id for every reply written until the next
    // request.
    lastRequest = id;
    if (id != CMD_GET_TREE_POSITION)
        positionHighNext = true;
    // stray is checked before silence and drop, so it fires even for a request that gets no
    // answer.
    if (takeFault(stray, id)) {
        // Line noise of its own some time after the request, apart from the
        // answers (which keep their own times).
        const std::vector<uint8_t> bytes = stray.bytes.empty() ? std::vector<uint8_t>{0x00} : stray.bytes;
        QTimer::singleShot(stray.ms, Qt::PreciseTimer, this, [this, bytes]() {
            logLine("TX", hex(bytes));
            line->send(bytes);
        });
    }

    if (silent) {
        logLine("EV", "silent");
        return;
    }
    if (takeFault(drop, id)) {
        logLine("EV", "dropped");
        return;
    }

    if (inBootloader) {
        // The bootloader knows only the status poll (short reply) and the
        // request to take firmware.
        if (id == CMD_GET_STATUS)
            reply(id, {uint8_t(0x02)});
        else if (id == CMD_FIRMWARE_UPDATE)
            answerApplication(id, payload);
        return;
    }
    // Refusals win over normal answers. Only a positive count is counted down and erased at zero,
    // so a negative count never runs out. The refusal is an empty frame under the as= id or the
    // request's own id.
    auto refusal = refusals.find(id);
    if (refusal != refusals.end()) {
        const int as = refusal->second.as;
        if (refusal->second.count > 0 && --refusal->second.count == 0)
            refusals.erase(refusal);
        logLine("EV", QString("refused %1").arg(id));
        reply(as >= 0 ? uint8_t(as) : id, {});
        return;
    }
    answerApplication(id, payload);
}

void ControllerSim::answerApplication(uint8_t id, const std::vector<uint8_t> &payload)
{
    auto ack = [this]() { reply(CMD_ACK, {}); };
    // Payload bytes carry 7 bits each, so wider values go in 7-bit pieces, high piece first:
    // residual 300 gives 0x02, 0x2C.
    auto b7 = [](int v) { return uint8_t(v & 0x7F); };
    // During shaft cleaning some requests are answered by shaftPlayTakes instead.
    if (shaftPlayTakes(id))
        return;
    switch (id) {
    case CMD_GET_STATUS:
        reply(id, statusReply());
        break;
    case CMD_GET_TEMPERATURE:
        reply(id, {b7(temperature)});
        break;
    case CMD_GET_ABSORPTION:
        reply(id, {b7(absorption)});
        break;
    case CMD_GET_ERROR:
        reply(id, {b7(errorCode)});
        // Reported once: the board clears its error after telling it.
        errorCode = 0;
        setBit(HardwareMachineError, false);
        break;
    case CMD_GET_BLADE_MOUNT_STATE:
        reply(id, {b7(bladeMount)});
        break;
    case CMD_GET_RESIDUAL_STEP:
        reply(id, {b7(residual >> 7), b7(residual)});
        break;
    case CMD_GET_FW_VERSION:
        // The first byte holds hz in tens in the high nibble, and bit 0 is set only when volt is
        // 11; then come bits 7..11 and 0..6 of version. For hz 50 and version 0x123 the reply is
        // 0x50, 0x02, 0x23.
        reply(id, {uint8_t(((hz / 10) << 4) | (volt == 11 ? 1 : 0)), uint8_t((version >> 7) & 0x1F), b7(version)});
        break;
    case CMD_GET_SENSOR_STATE:
        reply(id, {b7(sensors >> 8), b7(sensors)});
        break;
    case CMD_GET_TREE_POSITION: {
        // Asked twice in a row: first the two highest bits, then the low 14.
        const uint32_t v = position * 2;
        if (positionHighNext)
            reply(id, {0, uint8_t((v >> 14) & 0x03)});
        else
            reply(id, {b7(v >> 7), b7(v)});
        positionHighNext = !positionHighNext;
        break;
    }
    case CMD_SET_MILLING:
        millingPlan = payload;
        ack();
        break;
    case CMD_SET_EMULSION:
        emulsionPlan = payload;
        ack();
        break;
    case CMD_SET_EMULSION_REPETITION:
        repetitions = payload.empty() ? 0 : payload[0];
        ack();
        break;
    case CMD_REWORK:
        rework = true;
        ack();
        break;
    case CMD_START_WORK:
        ack();
        startJob();
        break;
    case CMD_STOP_WORK:
        ack();
        stopJob();
        break;
    case CMD_TOO_MUCH_MATERIAL:
        ack();
        // This only acts while a job waits for the answer. A first payload byte of 0x7F lets the
        // job go on; anything else, or no payload, stops it.
        if (waitingTooMuch) {
            waitingTooMuch = false;
            setBit(FullGlass, false);
            if (payload.empty() || payload[0] != 0x7F)
                stopJob();
        }
        break;
    case CMD_CUSTOM_CLEAN:
        // Refused with an empty reply under its own id when the code is not in the cleaning table
        // or the machine is busy.
        if (startProgramme(payload.empty() ? 0 : payload[0]))
            ack();
        else
            reply(id, {}); // refused
        break;
    case CMD_FAST_CLEAN:
        purge = !payload.empty() && payload[0] == 0x7F;
        logLine("EV", purge ? "purge on" : "purge off");
        ack();
        break;
    case CMD_STOP_RELEASE:
        ack();
        // A running programme is stopped if there is one; otherwise a running cleaning is
        // shortened. Either way the frame also drives the blade release.
        if (programmeCode != 0)
            stopProgramme();
        else
            stopCleaning();
        releaseFrame(id);
        break;
    case CMD_CUT_RELEASE:
        ack();
        releaseFrame(id);
        break;
    case CMD_CUT_CLEAN:
        // quickClean writes its own acknowledgement.
        quickClean();
        break;
    case CMD_SET_GLASS_DIMENSION:
        ack();
        break;
    case CMD_MOVE_UP:
        // Position stays within 0..399 and moves by 5 each request.
        position = position >= 5 ? position - 5 : 0;
        ack();
        releaseFrame(id);
        break;
    case CMD_MOVE_DOWN:
        position = position + 5 < 400 ? position + 5 : 399;
        ack();
        releaseFrame(id);
        break;
    case CMD_SET_MAIN_LINE:
        if (!payload.empty())
            hz = uint8_t(payload[0] * 10);
        if (payload.size() > 1)
            volt = payload[1];
        ack();
        break;
    case CMD_FIRMWARE_UPDATE:
        // From here handleInput also takes bootloader records, and handleFrame answers only status
        // and this request. The greeting written follows the greeting command; Silent writes
        // nothing.
        inBootloader = true;
        recordsTaken = 0;
        logLine("EV", "bootloader");
        if (greeting == Greeting::Ok)
            writeBytes({0x55, 0x0F, 0xBB, 0x04});
        else if (greeting == Greeting::NoMarker)
            writeBytes({0x0F, 0x04});
        break;
    default:
        // Unknown command: refused.
        reply(id, {});
        break;
    }
}

void ControllerSim::handleRecord(const std::vector<uint8_t> &packet)
{
    // packet: 0F 0F, record (count + 5 bytes), 04 04 00
    const std::vector<uint8_t> record(packet.begin() + 2, packet.end() - 3);
    logLine("BL", hex(record));
    lastRequest = CMD_FIRMWARE_UPDATE;
    ++recordsTaken;
    // fwsilent N leaves record N unanswered once and then clears itself; silence covers every
    // record.
    if (silent || recordsTaken == silentRecord) {
        if (recordsTaken == silentRecord)
            silentRecord = 0;
        logLine("EV", "silent");
        return;
    }
    // The bytes from count to checksum must sum to 0 modulo 256. fwnack N refuses record N once in
    // the same way.
    uint8_t sum = 0;
    for (uint8_t b : record)
        sum = uint8_t(sum + b);
    const bool trailerOk = packet[packet.size() - 3] == 0x04 && packet[packet.size() - 2] == 0x04 &&
        packet[packet.size() - 1] == 0x00;
    if (sum != 0 || !trailerOk || recordsTaken == nackRecord) {
        if (recordsTaken == nackRecord)
            nackRecord = 0;
        logLine("EV", QString("record %1 refused").arg(recordsTaken));
        writeBytes({0x0F, 0x55, 0x04});
        return;
    }
    writeBytes({0x0F, 0xAA, 0x04});
    // record[3] is the type byte, after the count and the two address bytes. Type 1 ends the
    // update, but only on an accepted record.
    if (record.size() >= 4 && record[3] == 0x01) {
        // End record: the new firmware starts.
        inBootloader = false;
        nackRecord = 0;
        logLine("EV", QString("firmware taken, %1 records").arg(recordsTaken));
    }
}

bool ControllerSim::takeFault(Fault &f, uint8_t id)
{
    // A fault fires only while its count is positive, and only for its id when that id is not
    // negative; each firing uses up one count.
    if (f.count <= 0 || (f.id >= 0 && f.id != id))
        return false;
    --f.count;
    return true;
}

void ControllerSim::reply(uint8_t id, const std::vector<uint8_t> &bytes)
{
    writeBytes(ProtocolConversion::BuildCommand(id, bytes));
}

void ControllerSim::writeBytes(const std::vector<uint8_t> &bytesIn)
{
    std::vector<uint8_t> bytes = bytesIn;
    const uint8_t id = lastRequest;
    // Faults are taken in a fixed order, each against the request being answered, so a single
    // write can carry several of them.
    if (takeFault(badSum, id) && bytes.size() >= 3)
        bytes[bytes.size() - 2] ^= 0x01;
    if (takeFault(noise, id)) {
        // Without bytes=, noise puts 00 11 in front and trail puts a start marker behind.
        const std::vector<uint8_t> n = noise.bytes.empty() ? std::vector<uint8_t>{0x00, 0x11} : noise.bytes;
        bytes.insert(bytes.begin(), n.begin(), n.end());
    }
    if (takeFault(trail, id)) {
        // Line noise right behind the answer, in the same write.
        const std::vector<uint8_t> t = trail.bytes.empty() ? std::vector<uint8_t>{FRAME_START} : trail.bytes;
        bytes.insert(bytes.end(), t.begin(), t.end());
    }
    int delay = 0;
    // late without ms= waits 1500 ms. split without ms= sends the second half 50 ms after the
    // first, so a 7-byte reply goes as 3 bytes, then 4.
    if (takeFault(late, id))
        delay = late.ms > 0 ? late.ms : 1500;
    size_t firstPart = bytes.size();
    int splitMs = 0;
    if (takeFault(split, id) && bytes.size() > 1) {
        firstPart = bytes.size() / 2;
        splitMs = split.ms > 0 ? split.ms : 50;
    }
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + long(firstPart));
    const std::vector<uint8_t> tail(bytes.begin() + long(firstPart), bytes.end());
    // Both halves go through the outbox, so the tail cannot overtake the head.
    sendInOrder(head, delay);
    if (!tail.empty())
        sendInOrder(tail, delay + splitMs);
}

void ControllerSim::sendInOrder(const std::vector<uint8_t> &bytes, qint64 delayMs)
{
    if (bytes.empty())
        return;
    if (!outClock.isValid())
        outClock.start();
    qint64 at = outClock.elapsed() + delayMs;
    // A part never leaves before one queued earlier, since its time is raised to the last queued
    // time. A reply made late by 1500 ms at time 0 makes one written at 200 ms with no delay also
    // leave at 1500.
    if (!outbox.empty() && at < outbox.back().first)
        at = outbox.back().first;
    outbox.emplace_back(at, bytes);
    // Called at once, so a part with no delay leaves within this call.
    sendDue();
}

void ControllerSim::sendDue()
{
    const qint64 now = outClock.elapsed();
    // Every due part goes out, oldest first, and the timer is then armed for the earliest part
    // still waiting.
    while (!outbox.empty() && outbox.front().first <= now) {
        const std::vector<uint8_t> part = outbox.front().second;
        outbox.erase(outbox.begin());
        logLine("TX", hex(part));
        line->send(part);
    }
    if (!outbox.empty())
        outTimer.start(int(outbox.front().first - now));
}

// ---------------------------------------------------------------- the machine

void ControllerSim::setBit(int index, bool on)
{
    if (on)
        bits = uint16_t(bits | (1u << index));
    else
        bits = uint16_t(bits & ~(1u << index));
}

bool ControllerSim::bit(int index) const
{
    return (bits >> index) & 1;
}

std::vector<uint8_t> ControllerSim::statusReply() const
{
    // Bits 0..6, bits 7..13 and the step, each masked to 7 bits: bits 0x0409 give 0x09, 0x08.
    return {uint8_t(bits & 0x7F), uint8_t((bits >> 7) & 0x7F), uint8_t(step & 0x7F)};
}

void ControllerSim::startJob()
{
    stopCleaning();
    phases.clear();
    phaseIndex = 0;
    doneMillingSteps = 0;
    plannedMillingSteps = 0;
    // A non-zero first emulsion byte means emulsion only, and milling is skipped even when a
    // milling plan is set.
    const bool emulsionOnly = !emulsionPlan.empty() && emulsionPlan[0] != 0;
    if (!emulsionOnly && !millingPlan.empty()) {
        // Milling: a few steps above the product, then portions x steps a portion
        // with the blade in the product, then the end of milling.
        const int portions = millingPlan[0];
        // A 5-byte plan whose first byte is 4 has two steps per portion and eight milling steps.
        // After steps 1..3 above the product come 4..11 with milling on, then the end step.
        const int perPortion = int(millingPlan.size() - 1) / 2;
        plannedMillingSteps = portions * (perPortion > 0 ? perPortion : 1);
        const int above = rework ? 0 : 3;
        for (int s = 1; s <= above; ++s)
            phases.push_back({uint8_t(s), false});
        for (int s = 1; s <= plannedMillingSteps && above + s < STEP_DOWN; ++s)
            phases.push_back({uint8_t(above + s), true});
        phases.push_back({STEP_END_MILLING, false});
    }
    // Emulsion: one down and one up stroke a cycle.
    const int cycles = emulsionPlan.empty() ? 0 : repetitions + 1;
    for (int c = 0; c < cycles; ++c) {
        phases.push_back({STEP_DOWN, false});
        phases.push_back({STEP_END_MILLING, false});
    }
    rework = false;
    // jobTick counts residual down by one for each milling step.
    residual = uint16_t(plannedMillingSteps);
    setBit(Working, true);
    step = 0;
    logLine("EV", QString("job start, %1 phases").arg(phases.size()));
    if (tooMuchNext) {
        // Too much product: the board waits at step 0 for the operator's answer.
        tooMuchNext = false;
        waitingTooMuch = true;
        setBit(FullGlass, true);
    }
    // The first phase comes one stepMs after the start, and step reads 0 until then.
    jobTimer.start(stepMs);
}

void ControllerSim::jobTick()
{
    if (jobTimer.interval() != stepMs)
        jobTimer.setInterval(stepMs); // a change of stepMs applies from the next step
    // Waiting for the too-much answer, or standing at holdAt, keeps the timer running without
    // moving on, so the job resumes once the condition clears.
    if (waitingTooMuch || (holdAtStep != 0 && step == holdAtStep))
        return;
    // After the last phase one more tick ends the job, so the final step stays reported for one
    // interval.
    if (phaseIndex >= phases.size()) {
        endJob();
        return;
    }
    const Phase p = phases[phaseIndex++];
    step = p.step;
    logLine("EV", QString("step %1 milling %2").arg(p.step).arg(int(p.millingOn)));
    setBit(MillingOn, p.millingOn);
    absorption = p.millingOn ? 40 : idleAbsorption;
    if (p.millingOn) {
        ++doneMillingSteps;
        residual = uint16_t(plannedMillingSteps - doneMillingSteps);
    }
}

void ControllerSim::stopJob()
{
    // With no job running, or during a cleaning, stop only shortens the cleaning.
    if (!bit(Working) || cleaningTimer.isActive()) {
        stopCleaning();
        return;
    }
    // The cycle ends after reporting the end of milling once more.
    waitingTooMuch = false;
    holdAtStep = 0;
    setBit(FullGlass, false);
    // The remaining phases are replaced by a single end-of-milling step, reported one interval
    // before endJob.
    phases.assign(1, {STEP_END_MILLING, false});
    phaseIndex = 0;
    if (!jobTimer.isActive())
        jobTimer.start(stepMs);
}

void ControllerSim::endJob()
{
    jobTimer.stop();
    setBit(Working, false);
    setBit(MillingOn, false);
    absorption = idleAbsorption;
    logLine("EV", "job end");
}

void ControllerSim::startCleaning(int ms)
{
    jobTimer.stop();
    setBit(Working, true);
    step = STEP_DOWN;
    absorption = 20;
    cleaningTimer.start(ms > 0 ? ms : 1);
    logLine("EV", QString("cleaning %1 ms").arg(ms));
}

void ControllerSim::stopCleaning()
{
    // A running cleaning is cut to one stepMs rather than ended at once, so working shows for one
    // more interval. Without a running cleaning nothing happens.
    if (!cleaningTimer.isActive())
        return;
    cleaningTimer.start(stepMs);
}

void ControllerSim::cleaningTick()
{
    setBit(Working, false);
    step = 0;
    absorption = idleAbsorption;
    logLine("EV", "cleaning end");
}

// ---------------------------------------------------------------- control

QString ControllerSim::stateText() const
{
    QStringList parts;
    for (int i = 0; i < 14; ++i)
        parts << QString("%1=%2").arg(bitNames[i]).arg(int(bit(i)));
    parts << QString("step=%1").arg(step) << QString("temperature=%1").arg(temperature)
          << QString("absorption=%1").arg(absorption) << QString("error=%1").arg(errorCode)
          << QString("bladeMount=%1").arg(bladeMount) << QString("residual=%1").arg(residual)
          << QString("sensors=%1").arg(sensors) << QString("position=%1").arg(position)
          << QString("version=%1.%2.%3").arg(version >> 8).arg((version >> 4) & 0x0F).arg(version & 0x0F)
          << QString("hz=%1").arg(hz) << QString("volt=%1").arg(volt * 10) << QString("purge=%1").arg(int(purge))
          << QString("bootloader=%1").arg(int(inBootloader)) << QString("stepMs=%1").arg(stepMs)
          << QString("holdAt=%1").arg(holdAtStep)
          << QString("cleaning=%1").arg(programmeCode) << QString("cleaningLeftMs=%1").arg(programmeLeftMs())
          << QString("cleanStartMs=%1").arg(cleanStartMs) << QString("release=%1").arg(releaseName(releasePhase))
          << QString("releaseFrames=%1").arg(releaseFrames) << QString("releaseHoldMs=%1").arg(releaseHoldMs)
          << QString("releaseSettleMs=%1").arg(releaseSettleMs) << QString("timeScale=%1").arg(timeScale)
          << QString("silent=%1").arg(int(silent)) << QString("repetitions=%1").arg(repetitions)
          << QString("millingPlan=%1").arg(hex(millingPlan)) << QString("emulsionPlan=%1").arg(hex(emulsionPlan));
    parts << shaftPlayText();
    return parts.join(' ');
}

QString ControllerSim::setValue(const QString &name, const QString &value)
{
    for (int i = 0; i < 14; ++i) {
        if (name.compare(bitNames[i], Qt::CaseInsensitive) == 0) {
            int v = 0;
            if (!parseInt(value, &v))
                return "error value";
            setBit(i, v != 0);
            return "ok";
        }
    }
    if (name == "version") {
        const QStringList f = value.split('.');
        if (f.size() != 3)
            return "error version is MAJOR.MINOR.PATCH";
        // Each of the three parts keeps 4 bits, so 1.2.3 gives 0x123, and stateText prints it back
        // the same way.
        version = uint16_t(((f[0].toInt() & 0x0F) << 8) | ((f[1].toInt() & 0x0F) << 4) | (f[2].toInt() & 0x0F));
        return "ok";
    }
    if (name == "timeScale") {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok || v <= 0)
            return "error value";
        timeScale = v;
        return "ok";
    }
    int v = 0;
    if (!parseInt(value, &v))
        return "error value";
    // Values are masked to what a reply can carry: 7 bits for single bytes, 14 for residual, and 7
    // in each byte of sensors.
    if (name == "step")
        step = uint8_t(v & 0x7F);
    else if (name == "temperature")
        temperature = uint8_t(v & 0x7F);
    else if (name == "absorption")
        idleAbsorption = absorption = uint8_t(v & 0x7F);
    else if (name == "bladeMount")
        bladeMount = uint8_t(v & 0x7F);
    else if (name == "residual")
        residual = uint16_t(v & 0x3FFF);
    else if (name == "sensors")
        sensors = uint16_t(v & 0x7F7F);
    else if (name == "position")
        position = uint32_t(v < 0 ? 0 : v);
    else if (name == "hz")
        hz = uint8_t(v);
    else if (name == "volt")
        volt = uint8_t(v / 10);
    else if (name == "stepMs")
        stepMs = v < 10 ? 10 : v;
    else if (name == "holdAt")
        holdAtStep = v & 0x7F;
    else if (name == "cleanStartMs")
        cleanStartMs = v < 0 ? 0 : v;
    else if (name == "releaseFrames")
        releaseFrames = v < 1 ? 1 : v;
    else if (name == "releaseHoldMs")
        releaseHoldMs = v < 0 ? 0 : v;
    else if (name == "releaseSettleMs")
        releaseSettleMs = v < 0 ? 0 : v;
    else
        return "error unknown name " + name;
    return "ok";
}

QString ControllerSim::control(const QString &line)
{
    const QStringList words = line.simplified().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return "error empty";
    const QString cmd = words[0].toLower();
    // Options of the fault commands: a count, then id=N, ms=N, bytes=HEX.
    auto fault = [&](Fault &f) -> QString {
        Fault n;
        n.count = 1;
        for (int i = 1; i < words.size(); ++i) {
            const QString w = words[i];
            int v = 0;
            if (w.startsWith("id=") && parseInt(w.mid(3), &v))
                n.id = v;
            else if (w.startsWith("ms=") && parseInt(w.mid(3), &v))
                n.ms = v;
            else if (w.startsWith("bytes="))
                n.bytes = parseHex(w.mid(6));
            else if (i == 1 && parseInt(w, &v))
                n.count = v;
            else
                return "error bad option " + w;
        }
        f = n;
        return "ok";
    };
    auto onOff = [&](bool *flag) -> QString {
        if (words.size() < 2)
            return "error on or off";
        *flag = words[1] == "on" || words[1] == "1";
        return "ok";
    };

    if (cmd == "ping")
        return "ok";
    if (cmd == "state")
        return "ok " + stateText();
    if (cmd == "get") {
        if (words.size() < 2)
            return "error get NAME";
        // get searches the state text, so it knows every name state shows, shaftPlay included.
        for (const QString &kv : stateText().split(' '))
            if (kv.section('=', 0, 0).compare(words[1], Qt::CaseInsensitive) == 0)
                return "ok " + kv.section('=', 1);
        return "error unknown name " + words[1];
    }
    // Each pair is set in turn; the first bad one stops the line, leaving earlier pairs set.
    if (cmd == "set" && words.size() >= 2 && words[1].contains('=')) {
        // Several values in one line: no status reply comes between them.
        for (int i = 1; i < words.size(); ++i) {
            const QString answer = setValue(words[i].section('=', 0, 0), words[i].section('=', 1));
            if (answer != "ok")
                return answer;
        }
        return "ok";
    }
    if (cmd == "set")
        return words.size() < 3 ? "error set NAME VALUE" : setValue(words[1], words[2]);
    if (cmd == "release")
        return words.size() < 2 ? "error release auto|off|next|PHASE" : releaseCommand(words[1]);
    if (cmd == "error") {
        int code = 0;
        if (words.size() < 2 || !parseInt(words[1], &code))
            return "error error CODE";
        errorCode = uint8_t(code & 0x7F);
        setBit(HardwareMachineError, true);
        return "ok";
    }
    if (cmd == "silence")
        return onOff(&silent);
    if (cmd == "drop")
        return fault(drop);
    if (cmd == "badsum")
        return fault(badSum);
    if (cmd == "noise")
        return fault(noise);
    if (cmd == "split")
        return fault(split);
    if (cmd == "late")
        return fault(late);
    if (cmd == "trail")
        return fault(trail);
    if (cmd == "stray")
        return fault(stray);
    if (cmd == "babble") {
        // A line that never falls silent: the bytes (by default a frame with a
        // wrong checksum) every M ms until "babble off".
        if (words.value(1) == "off") {
            babbleTimer.stop();
            return "ok";
        }
        if (words.value(1) != "on")
            return "error babble on [ms=M] [bytes=HEX] | off";
        int ms = 10;
        std::vector<uint8_t> bytes{0xF3, 0x55, 0x00, 0xFC};
        for (int i = 2; i < words.size(); ++i) {
            const QString w = words[i];
            // A zero or negative interval, an unparsable option or empty bytes give an error, and
            // nothing is started.
            if (w.startsWith("ms=") && parseInt(w.mid(3), &ms) && ms > 0)
                continue;
            if (w.startsWith("bytes=") && !(bytes = parseHex(w.mid(6))).empty())
                continue;
            return "error bad option " + w;
        }
        babbleBytes = bytes;
        logLine("EV", "babble " + hex(babbleBytes));
        babbleTimer.start(ms);
        return "ok";
    }
    if (cmd == "refuse") {
        if (words.size() >= 2 && words[1] == "off") {
            refusals.clear();
            return "ok";
        }
        int id = 0;
        Refusal r;
        // The count may only be the third word, as= must be a 7-bit id, and a count of 0 removes
        // the refusal for that id.
        bool good = words.size() >= 2 && parseInt(words[1], &id);
        for (int i = 2; good && i < words.size(); ++i) {
            if (words[i].startsWith("as="))
                good = parseInt(words[i].mid(3), &r.as) && r.as >= 0 && r.as < 0x80;
            else
                good = i == 2 && parseInt(words[i], &r.count);
        }
        if (!good)
            return "error refuse ID [COUNT] [as=ID] | refuse off";
        if (r.count == 0)
            refusals.erase(id);
        else
            refusals[id] = r;
        return "ok";
    }
    if (cmd == "toomuch")
        return onOff(&tooMuchNext);
    if (cmd == "fwnack") {
        if (words.size() < 2 || !parseInt(words[1], &nackRecord))
            return "error fwnack RECORD";
        return "ok";
    }
    if (cmd == "fwsilent") {
        if (words.size() < 2 || !parseInt(words[1], &silentRecord))
            return "error fwsilent RECORD";
        return "ok";
    }
    if (cmd == "greeting") {
        const QString w = words.value(1);
        if (w == "ok")
            greeting = Greeting::Ok;
        else if (w == "bad")
            greeting = Greeting::NoMarker;
        else if (w == "silent")
            greeting = Greeting::Silent;
        else
            return "error greeting ok|bad|silent";
        return "ok";
    }
    if (cmd == "nofirmware")
        return onOff(&inBootloader);
    if (cmd == "faults" && words.value(1) == "off") {
        // toomuch, holdAt, the release procedure and any job are left as they are.
        silent = false;
        refusals.clear();
        drop = badSum = noise = split = late = trail = stray = Fault();
        babbleTimer.stop();
        nackRecord = 0;
        silentRecord = 0;
        greeting = Greeting::Ok;
        return "ok";
    }
    if (cmd == "quit") {
        emit quitRequested();
        return "ok";
    }
    return "error unknown command " + cmd;
}

// ---------------------------------------------------------------- cleaning programmes

namespace
{
// How far the shaft goes down in a programme, in mm.
const uint32_t PROGRAMME_DEPTH = 150;
const uint8_t PROGRAMME_ABSORPTION = 20;
} // namespace

bool ControllerSim::startProgramme(int code)
{
    const int index = CleaningTimeTable::indexOfCode(code);
    // Busy while a programme, a job, a quick cleaning or any other working state is active.
    const bool busy = programmeCode != 0 || bit(Working) || jobTimer.isActive() || cleaningTimer.isActive();
    if (index < 0 || busy) {
        logLine("EV", QString("cleaning %1 refused%2").arg(code).arg(busy ? ", busy" : ""));
        return false;
    }
    programmeCode = code;
    // The table time in seconds, times timeScale, and at least 1 ms: 90 s at scale 0.1 gives 9000
    // ms.
    programmeMs = qMax(1, int(CleaningTimeTable::builtIn()[size_t(index)] * 1000 * timeScale));
    programmeReturning = false;
    programmeBase = position;
    logLine("EV", QString("cleaning %1 start, %2 ms").arg(code).arg(programmeMs));
    // The programme starts working cleanStartMs later; meanwhile programmeLeftMs counts that wait
    // plus the full duration.
    programmeStart.start(cleanStartMs);
    return true;
}

void ControllerSim::programmeRises()
{
    // Logged before its clock starts: the log's times never make the
    // programme shorter than it ran.
    logLine("EV", QString("cleaning %1 working").arg(programmeCode));
    setBit(Working, true);
    step = STEP_DOWN;
    absorption = PROGRAMME_ABSORPTION;
    programmeClock.start();
    programmeTimer.start(programmeMs);
    programmeMotion.start();
}

void ControllerSim::stopProgramme()
{
    // A second stop during the return changes nothing.
    if (programmeReturning)
        return;
    if (programmeStart.isActive()) {
        // Stopped before it started: nothing to bring back.
        programmeStart.stop();
        logLine("EV", QString("cleaning %1 stop before working").arg(programmeCode));
        endProgramme();
        return;
    }
    // The return takes as long as the programme has run so far and starts from the depth reached.
    // Stopped 3 s in at 40 mm deep, it climbs back over 3 s.
    const qint64 ran = programmeClock.elapsed();
    programmeReturning = true;
    programmeStopDepth = position > programmeBase ? position - programmeBase : 0;
    programmeClock.start();
    programmeMs = int(qMax<qint64>(1, ran));
    programmeTimer.start(programmeMs);
    logLine("EV", QString("cleaning %1 stop, return %2 ms").arg(programmeCode).arg(programmeMs));
}

void ControllerSim::moveProgrammeShaft()
{
    // t is the fraction of the current run. The shaft goes down to PROGRAMME_DEPTH by half time
    // and back up by the end, so t 0.25 gives 75 mm below programmeBase.
    const double t = qBound(0.0, double(programmeClock.elapsed()) / programmeMs, 1.0);
    double depth;
    if (programmeReturning)
        depth = programmeStopDepth * (1.0 - t);
    else
        depth = PROGRAMME_DEPTH * (t < 0.5 ? 2 * t : 2 * (1.0 - t));
    // Rounded to the nearest whole value.
    position = programmeBase + uint32_t(depth + 0.5);
}

void ControllerSim::endProgramme()
{
    programmeStart.stop();
    programmeTimer.stop();
    programmeMotion.stop();
    setBit(Working, false);
    step = 0;
    absorption = idleAbsorption;
    // Back exactly at the start, whatever the last motion tick left.
    position = programmeBase;
    logLine("EV", QString("cleaning %1 end").arg(programmeCode));
    programmeCode = 0;
    programmeReturning = false;
}

qint64 ControllerSim::programmeLeftMs() const
{
    // While the start is pending, the pending wait plus the whole run.
    if (programmeStart.isActive())
        return programmeStart.remainingTime() + programmeMs;
    if (programmeTimer.isActive())
        return programmeTimer.remainingTime();
    return 0;
}

// ---------------------------------------------------------------- blade release

QString ControllerSim::releaseName(Release phase)
{
    switch (phase) {
    case Release::None:
        return "none";
    case Release::Idle:
        return "idle";
    case Release::Lowering:
        return "lowering";
    case Release::Hub:
        return "hub";
    case Release::Off:
        return "off";
    case Release::Lifting:
        return "lifting";
    case Release::Check:
        return "check";
    case Release::Locking:
        return "locking";
    case Release::Stopped:
        return "stopped";
    }
    return QString();
}

void ControllerSim::setReleasePhase(Release phase)
{
    // Hold signal A, hold signal B and the glass of each phase.
    struct Bits {
        bool a, b, g;
    };
    static const std::map<Release, Bits> bitsOf = {
        {Release::Idle, {false, false, false}},  {Release::Lowering, {true, false, true}},
        {Release::Hub, {true, true, true}},      {Release::Off, {true, true, false}},
        {Release::Lifting, {true, false, true}}, {Release::Check, {false, true, false}},
        {Release::Locking, {true, true, true}},  {Release::Stopped, {true, false, false}},
    };
    // Each change of phase resets the frame counters and the settle marker, so counts never carry
    // over. None is not in the table and leaves the bits as they are.
    releasePhase = phase;
    releaseCount = 0;
    releaseUp = 0;
    releaseDown = 0;
    releaseMovedBy = 0;
    releaseHold.stop();
    auto it = bitsOf.find(phase);
    if (it != bitsOf.end()) {
        setBit(FlagA, it->second.a);
        setBit(FlagB, it->second.b);
        setBit(GlassPresence, it->second.g);
    }
    // Hub turns itself to Off after releaseHoldMs unless another phase comes first.
    if (phase == Release::Hub)
        releaseHold.start(releaseHoldMs);
    logLine("EV", "release " + releaseName(phase));
}

void ControllerSim::releaseFrame(uint8_t id)
{
    if (releasePhase == Release::None)
        return;
    // The panel's held touch or arrow goes on until its next status poll shows the
    // phase a frame of it brought: such frames change nothing for a moment.
    if (id == releaseMovedBy && releaseSince.elapsed() < releaseSettleMs)
        return;
    const Release before = releasePhase;
    releaseStep(id);
    if (releasePhase != before) {
        releaseMovedBy = id;
        releaseSince.start();
    }
}

void ControllerSim::releaseStep(uint8_t id)
{
    const bool move = id == CMD_MOVE_UP || id == CMD_MOVE_DOWN;
    // A stop, or a move in any phase but Stopped, goes to Stopped at once.
    if (id == CMD_STOP_RELEASE || (move && releasePhase != Release::Stopped)) {
        setReleasePhase(Release::Stopped);
        return;
    }
    // releaseFrames cut-release frames in a row move these phases on, and other frames are taken
    // back off the count. With releaseFrames 3, the third cut-release frame in Lowering goes to
    // Hub.
    const bool enough = ++releaseCount >= releaseFrames;
    switch (releasePhase) {
    // Idle and Off move on at the first cut-release frame.
    case Release::Idle:
        if (id == CMD_CUT_RELEASE)
            setReleasePhase(Release::Lowering);
        break;
    case Release::Off:
        if (id == CMD_CUT_RELEASE)
            setReleasePhase(Release::Lifting);
        break;
    case Release::Lowering:
    case Release::Lifting:
    case Release::Check:
    case Release::Locking: {
        static const std::map<Release, Release> next = {{Release::Lowering, Release::Hub},
                                                        {Release::Lifting, Release::Check},
                                                        {Release::Check, Release::Locking},
                                                        {Release::Locking, Release::Idle}};
        if (id == CMD_CUT_RELEASE && enough)
            setReleasePhase(next.at(releasePhase));
        else if (id != CMD_CUT_RELEASE)
            --releaseCount;
        break;
    }
    case Release::Stopped: {
        // Up to the top ends the procedure; down onto the hub takes the blade off again.
        int &moves = id == CMD_MOVE_UP ? releaseUp : releaseDown;
        if (move && ++moves >= releaseFrames)
            setReleasePhase(id == CMD_MOVE_UP ? Release::Idle : Release::Off);
        break;
    }
    default:
        // In Hub a frame changes nothing; the hold timer moves it on to Off.
        --releaseCount;
        break;
    }
}

QString ControllerSim::releaseCommand(const QString &word)
{
    static const Release order[] = {Release::Idle,    Release::Lowering, Release::Hub,    Release::Off,
                                    Release::Lifting, Release::Check,    Release::Locking};
    if (word == "auto") {
        // The blade is changed with the lid open and no glass in place.
        setBit(MachineOpen, false);
        setReleasePhase(Release::Idle);
        return "ok";
    }
    if (word == "off") {
        // Leaves the procedure and puts back the MachineOpen and GlassPresence bits set at
        // power-on.
        setReleasePhase(Release::None);
        setBit(FlagA, false);
        setBit(FlagB, false);
        setBit(MachineOpen, true);
        setBit(GlassPresence, true);
        return "ok";
    }
    if (word == "next") {
        if (releasePhase == Release::None)
            return "error release auto first";
        const Release *at = std::find(std::begin(order), std::end(order), releasePhase);
        // next wraps from Locking to Idle, and from Stopped, which is not in the order, it goes to
        // Idle.
        setReleasePhase(at == std::end(order) || at + 1 == std::end(order) ? Release::Idle : *(at + 1));
        return "ok";
    }
    // Off cannot be chosen by name, since "off" leaves the procedure; it is reached only through
    // next or the hold timer.
    for (Release p : order)
        if (word == releaseName(p) && p != Release::Off) {
            setReleasePhase(p);
            return "ok";
        }
    if (word == "stopped") {
        setReleasePhase(Release::Stopped);
        return "ok";
    }
    return "error release auto|off|next|idle|lowering|hub|lifting|check|locking|stopped";
}

// ---------------------------------------------------------------- quick clean and shaft cleaning

namespace {
// Seconds a quick blade cleaning keeps `working` (times --time-scale).
const int QUICK_CLEAN_SECONDS = 20;
// Steps (--step-ms) from the start of the shaft cleaning to contact A.
const int SHAFT_RISE_STEPS = 8;
// Frames of the operator holding the screen or a move button per change.
const int SHAFT_FRAMES_PER_CHANGE = 10;
const uint8_t CLEANING_ABSORPTION = 20;
} // namespace

void ControllerSim::quickClean()
{
    // Acknowledged without a busy check; startCleaning stops a running job.
    reply(CMD_ACK, {});
    startCleaning(int(QUICK_CLEAN_SECONDS * 1000 * timeScale));
}

// The shaft cleaning: the first 0x13 from rest holds contact B, contact A
// follows eight steps later. With both held ten 0x13 release B; with only A
// held ten more release A and end it. After a stop (0x0C) ten 0x0E hold both
// again (and the 0x13 count on), ten 0x0D release both and end it. The blade
// release (0x0A) is refused meanwhile.
bool ControllerSim::shaftPlayTakes(uint8_t id)
{
    const bool running = shaftPlay != ShaftPlay::Off;
    if (id == CMD_TREE_CLEAN) {
        if (!running) {
            startShaftPlay();
            return true;
        }
        reply(CMD_ACK, {});
        // Counted only once contact A is held in the automatic phase; earlier frames are
        // acknowledged and ignored.
        if (shaftPlay == ShaftPlay::Auto && bit(FlagA))
            shaftPlayCount(0);
        return true;
    }
    if (!running)
        return false;
    switch (id) {
    case CMD_CUT_RELEASE:
        logLine("EV", "blade release refused, shaft cleaning");
        reply(id, {});
        return true;
    case CMD_STOP_RELEASE:
        reply(CMD_ACK, {});
        shaftTimer.stop();
        shaftPlay = ShaftPlay::Manual;
        shaftCount = 0;
        logLine("EV", "shaft cleaning stop");
        return true;
    case CMD_MOVE_UP:
    case CMD_MOVE_DOWN:
        // In the automatic phase moves fall through to the normal handling.
        if (shaftPlay != ShaftPlay::Manual)
            return false;
        position = id == CMD_MOVE_UP ? (position >= 5 ? position - 5 : 0) : (position + 5 < 400 ? position + 5 : 399);
        reply(CMD_ACK, {});
        shaftPlayCount(id == CMD_MOVE_UP ? 1 : -1);
        return true;
    default:
        return false;
    }
}

void ControllerSim::startShaftPlay()
{
    // Refused during any job, cleaning or programme, and in any release phase past Idle.
    const bool releasing = releasePhase != Release::None && releasePhase != Release::Idle;
    if (bit(Working) || jobTimer.isActive() || cleaningTimer.isActive() || programmeCode != 0 || releasing) {
        logLine("EV", "shaft cleaning refused, busy");
        reply(CMD_TREE_CLEAN, {});
        return;
    }
    reply(CMD_ACK, {});
    shaftPlay = ShaftPlay::Auto;
    shaftCount = 0;
    setBit(Working, true);
    setBit(FlagB, true);
    setBit(FlagA, false);
    absorption = CLEANING_ABSORPTION;
    shaftRiseSteps = SHAFT_RISE_STEPS;
    // shaftTick counts SHAFT_RISE_STEPS intervals before contact A, so with stepMs 100 contact A
    // is held after about 800 ms.
    shaftTimer.start(stepMs);
    logLine("EV", "shaft cleaning start");
}

// One step of the rise; read again each step, so a change of stepMs applies.
void ControllerSim::shaftTick()
{
    if (shaftPlay != ShaftPlay::Auto)
        return;
    if (--shaftRiseSteps > 0) {
        shaftTimer.start(stepMs);
        return;
    }
    setBit(FlagA, true);
    logLine("EV", "shaft cleaning contact A held");
}

// One counted frame: kind 0 a 0x13, 1 an up move, -1 a down move.
void ControllerSim::shaftPlayCount(int kind)
{
    // A change of kind restarts the count, so ten frames of one kind in a row are needed.
    if (kind != shaftKind) {
        shaftKind = kind;
        shaftCount = 0;
    }
    if (++shaftCount < SHAFT_FRAMES_PER_CHANGE)
        return;
    shaftCount = 0;
    if (kind < 0) {
        setBit(FlagA, true);
        setBit(FlagB, true);
        shaftPlay = ShaftPlay::Auto;
        logLine("EV", "shaft cleaning contacts held");
    } else if (kind > 0 || !bit(FlagB)) {
        endShaftPlay();
    } else {
        setBit(FlagB, false);
        logLine("EV", "shaft cleaning contact B released");
    }
}

void ControllerSim::endShaftPlay()
{
    shaftTimer.stop();
    setBit(FlagA, false);
    setBit(FlagB, false);
    setBit(Working, false);
    absorption = idleAbsorption;
    shaftPlay = ShaftPlay::Off;
    shaftCount = 0;
    shaftKind = 0;
    logLine("EV", "shaft cleaning end");
}

QString ControllerSim::shaftPlayText() const
{
    static const char *const names[] = {"off", "auto", "manual"};
    // Indexed by ShaftPlay, whose order must stay off, auto, manual.
    return QString("shaftPlay=%1").arg(names[int(shaftPlay)]);
}
