#include "serialthreadcomunication.h"

#include "errormanager.h"
#include "firmwareupdate.h"
#include "protocolconversion.h"
#include "serialcom.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "worksettings.h"

#include <QDebug>
#include <QTime>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <unistd.h>

namespace {
const int REPLY_BUFFER = 200;
const int MAX_TRIES = 3;
std::atomic<int> replyWaitDs{10};
// The bytes of one frame follow each other at the line's pace (1.15 ms a byte
// at 9600 baud): a pause this long ends a frame still coming in.
const std::chrono::milliseconds FRAME_GAP(50);

QString hexText(const std::vector<unsigned char> &bytes)
{
    return QString::fromStdString(ByteToOctectString(bytes, int(bytes.size())));
}

class QueueLock
{
public:
    QueueLock() { pthread_mutex_lock(&serialFifoMutex); }
    ~QueueLock() { pthread_mutex_unlock(&serialFifoMutex); }
};

// "4.02.03": major, then two two-digit fields.
std::string versionText(unsigned v)
{
    return QString::asprintf("%u.%02u.%02u", v >> 8, (v >> 4) & 0x0F, v & 0x0F).toStdString();
}

void writeVersionFile()
{
    const std::string line = "SW: " + getSwVersion() + " - FW: " + getFwVersion() + " - " + getFwFrequency();
    if (!writeFileReplacing(QStringLiteral("/home/root/version"), QByteArray::fromStdString(line)))
        qDebug() << "Scrittura /home/root/version fallita";
}
} // namespace

SerialThreadComunication::SerialThreadComunication(int usecSleep) : Manager(&SerialThreadComunication::run, usecSleep)
{
    errorOccuredCommand = 0;
}

SerialThreadComunication::~SerialThreadComunication()
{
    // Leave the loop before this object's members go; the base joins the thread.
    kill();
    for (int i = 0; i < 3000 && !loopEnded && checkThreadAlive(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void SerialThreadComunication::setReplyWait(int deciseconds)
{
    replyWaitDs = deciseconds;
}

void SerialThreadComunication::queueMainsCommand(bool settingsRead, int holdMs)
{
    const char *b1 = "********************************************************************************************";
    const char *b2 = "*****                                                                                  *****";
    const QString hzText = settings ? settings->getMainsHz() : QString();
    {
        QueueLock lock;
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        qDebug().noquote() << b1;
        qDebug().noquote() << b2;
        qDebug().noquote() << "*****                          LETTURA   Fw   VERSIONE                                 *****";
        qDebug().noquote() << b2;
        qDebug().noquote() << b1;
        qDebug().noquote() << QTime::currentTime().toString();
        qDebug().noquote() << b1;
        bool isNumber = false;
        const int hz = hzText.trimmed().toInt(&isNumber);
        // The controller knows 50 and 60 Hz only: anything else asks for 50.
        const unsigned char tens = static_cast<unsigned char>((isNumber && (hz == 50 || hz == 60) ? hz : 50) / 10);
        serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_SET_MAIN_LINE, {tens}));
        qDebug() << "Lettura file di impostazioni main supply line";
        qDebug().noquote() << "---> Hz impostati      : " << hzText;
    }
    qDebug() << "file di settaggion per mainLine aperto???" << settingsRead;
}

int SerialThreadComunication::pollPeriod(int usecSleep)
{
    return 400000 / (usecSleep > 0 ? usecSleep : 1);
}

void *SerialThreadComunication::run(void *self)
{
    static_cast<SerialThreadComunication *>(self)->loop();
    return nullptr;
}

void SerialThreadComunication::loop()
{
    SerialCom port("/dev/ttymxc1", 9600, 10, replyWaitDs, REPLY_BUFFER, REPLY_BUFFER);
    port.init();
    // A reply later than the tries of a frame take is taken as lost.
    lateLimit = std::chrono::milliseconds(MAX_TRIES * 100 * replyWaitDs);
    matcher = ReplyMatcher(lateLimit);
    int period = pollPeriod(_usec_sleep);
    int countdown = period;
    for (;;) {
        const Status status = _status;
        if (status == Init) {
            errorOccuredCommand = 0;
            port.closeSerialPort();
            port.init();
            matcher.clear();
            pending.clear();
            givenUpStop.clear();
            period = pollPeriod(_usec_sleep);
            countdown = period;
            Status expected = Init;
            _status.compare_exchange_strong(expected, Working);
        } else if (status == Working) {
            exchangeStep(port);
            if (_status == Working) {
                if (countdown > 0) {
                    --countdown;
                } else {
                    pollTick(port);
                    countdown = period - 1;
                }
            }
            noteLateStop();
        } else if (status == Exit) {
            port.closeSerialPort();
        }
        stampCycle();
        endPass(&countdown, status);
        if (status == Exit)
            break;
    }
    loopEnded = true;
}

void SerialThreadComunication::statusChanged()
{
    serialFifo.wake();
}

void SerialThreadComunication::endPass(int *countdown, Status status)
{
    using Clock = std::chrono::steady_clock;
    const std::chrono::microseconds cycle(_usec_sleep > 0 ? _usec_sleep : 1);
    const Clock::time_point passEnd = Clock::now() + cycle;
    // The wake-up count is read first: a frame queued or a status set from here
    // on ends the sleep at once.
    const unsigned seen = serialFifo.wakeCount();
    int passes = 0;
    if (status == Working && _status == Working) {
        QueueLock lock;
        passes = serialFifo.empty() ? *countdown : 0;
    } else if ((status == FirstWait || status == Idle) && _status == status) {
        passes = pollPeriod(_usec_sleep); // only to keep the watchdog's stamp fresh
    }
    if (passes <= 0) {
        std::this_thread::sleep_until(passEnd);
        return;
    }
    if (status == Working)
        matcher.lineQuiet();
    if (!serialFifo.waitForWake(seen, passEnd + passes * cycle)) {
        if (status == Working)
            *countdown = 0;
        return;
    }
    // Woken: whatever woke the thread waits at least for the cycle sleep.
    std::this_thread::sleep_until(passEnd);
    if (status == Working) {
        const int slept = int((Clock::now() - passEnd) / cycle);
        *countdown -= slept < *countdown ? slept : *countdown;
    }
}

std::vector<unsigned char> SerialThreadComunication::readReply(SerialCom &port, ReplyMatcher &matcher,
    const std::vector<unsigned char> &request, unsigned requestNumber, std::vector<unsigned char> *rest,
    const std::vector<unsigned char> &already)
{
    const unsigned char id = request.size() > 1 ? request[1] : 0;
    std::vector<unsigned char> bytes;
    int total = port.receive(REPLY_BUFFER, &bytes, FRAME_END, ProtocolConversion::ReplyLength(id));
    bytes.insert(bytes.begin(), already.begin(), already.end());
    std::vector<unsigned char> frame;
    for (;;) {
        // Whatever has come behind the reply so far: the board answers in
        // order, so when a whole frame follows, an earlier request's late
        // reply can come first. Stray bytes behind a frame change nothing.
        total += port.takePending(&bytes);
        while (ReplyMatcher::takeFrame(&bytes, &frame)) {
            const bool followed = ReplyMatcher::holdsFrame(bytes);
            const ReplyMatcher::Verdict v =
                matcher.judge(requestNumber, frame, std::chrono::steady_clock::now(), followed);
            if (v == ReplyMatcher::Pending)
                continue; // ours unless another one comes
            if (v != ReplyMatcher::Other) {
                rest->insert(rest->end(), bytes.begin(), bytes.end());
                return frame;
            }
            qDebug().noquote() << "<< risposta di un'altra richiesta, scartata:" << hexText(frame);
        }
        // No whole frame yet, or noise with an end marker before it: read on
        // until the line falls silent.
        if (total >= REPLY_BUFFER)
            break;
        std::vector<unsigned char> more;
        int m = total > 0 ? port.receive(REPLY_BUFFER - total, &more, FRAME_END) : 0;
        // Behind a frame held for the request, its own reply may come as late
        // as the one held came after the request that may own it: the line
        // is not silent for the held frame before then (one frame gap more,
        // for the board's own pace).
        const auto until = matcher.heldUntil(requestNumber) + FRAME_GAP;
        const auto now = std::chrono::steady_clock::now();
        if (m <= 0 && now < until) {
            m = port.readOn(REPLY_BUFFER - total, &more, FRAME_END,
                std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1));
        }
        if (m <= 0)
            break;
        bytes.insert(bytes.end(), more.begin(), more.end());
        total += m;
    }
    rest->insert(rest->end(), bytes.begin(), bytes.end());
    // The line fell silent: a frame held for the request is its reply.
    if (matcher.silence(requestNumber, &frame, std::chrono::steady_clock::now()))
        return frame;
    return std::vector<unsigned char>();
}

void SerialThreadComunication::takeLine(SerialCom &port, bool listen)
{
    port.takePending(&pending);
    for (;;) {
        // A frame still coming in is read to its end, so that it is judged whole.
        while (ReplyMatcher::opensFrame(pending) && pending.size() < size_t(REPLY_BUFFER)) {
            if (port.readOn(REPLY_BUFFER - int(pending.size()), &pending, FRAME_END, FRAME_GAP) <= 0)
                break;
        }
        // Stray bytes or noise (markers too, once their end has come) begin
        // no frame: the listen goes on until one begins or the line stays
        // silent for one frame gap.
        if (!listen || ReplyMatcher::beginsFrame(pending) || pending.size() >= size_t(REPLY_BUFFER))
            break;
        if (port.readOn(REPLY_BUFFER - int(pending.size()), &pending, FRAME_END, FRAME_GAP) <= 0)
            break;
    }
}

bool SerialThreadComunication::sendRequest(SerialCom &port, const std::vector<unsigned char> &request, bool retry,
    unsigned *number)
{
    takeLine(port);
    // A frame on the line before a retry goes out may still be the reply of
    // the try before: it is judged as one first.
    if (retry && ReplyMatcher::beginsFrame(pending))
        return false;
    // What came before the request went out answers nothing sent now: its
    // whole frames are booked for the requests sent before, the rest dropped.
    if (!pending.empty()) {
        std::vector<unsigned char> frame;
        while (ReplyMatcher::takeFrame(&pending, &frame)) {
            qDebug().noquote() << "<< (prima della richiesta) " << hexText(frame);
            matcher.passed(frame, std::chrono::steady_clock::now());
        }
        if (!pending.empty())
            qDebug().noquote() << "Scartati dalla linea prima della richiesta:" << hexText(pending);
        pending.clear();
    }
    port.send_data(request);
    *number = matcher.sent(request, std::chrono::steady_clock::now(), retry);
    return true;
}

void SerialThreadComunication::dropQueuedFrames(bool unanswered)
{
    while (!serialFifo.empty()) {
        const std::vector<unsigned char> &frame = serialFifo.front();
        if (frame.size() > 1 && unanswered)
            giveUpStateVar(frame[1]);
        else if (frame.size() > 1)
            setStateVar(frame[1], false);
        serialFifo.pop_front();
    }
}

void SerialThreadComunication::retryRule()
{
    // Caller holds the queue lock.
    if (errorOccuredCommand == 0)
        pollsUnansweredAtFirstFailure = unansweredStatusPolls;
    if (++errorOccuredCommand >= MAX_TRIES) {
        keepGivenUpMains();
        if (!serialFifo.empty() && serialFifo.front().size() > 1 && serialFifo.front()[1] == CMD_STOP_WORK) {
            givenUpStop = serialFifo.front();
            givenUpStopAt = std::chrono::steady_clock::now();
        }
        // Given up with no answer: neither this frame nor any behind it
        // reached the controller as far as the panel knows.
        dropQueuedFrames(true);
        errorOccuredCommand = 0;
        // Given up: the next command is judged by its own acknowledgement.
        matcher.lineQuiet();
    }
}

void SerialThreadComunication::keepGivenUpMains()
{
    // Caller holds the queue lock; the queue is about to be dropped.
    for (const std::vector<unsigned char> &frame : serialFifo) {
        if (frame.size() > 1 && frame[1] == CMD_SET_MAIN_LINE) {
            owedMains = frame;
            owedMainsSince = pollsUnansweredAtFirstFailure;
        }
    }
}

void SerialThreadComunication::sendOwedMains()
{
    if (owedMains.empty())
        return;
    if (unansweredStatusPolls == owedMainsSince) {
        qDebug().noquote() << "Comando di rete non confermato dal controllore, abbandonato:" << hexText(owedMains);
    } else {
        QueueLock lock;
        // A mains frame queued since carries the newer choice.
        const bool queued = std::any_of(serialFifo.begin(), serialFifo.end(),
            [](const std::vector<unsigned char> &f) { return f.size() > 1 && f[1] == CMD_SET_MAIN_LINE; });
        if (!queued) {
            qDebug().noquote() << "Linea tornata: comando di rete inviato di nuovo:" << hexText(owedMains);
            serialFifo.push_back(owedMains);
        }
    }
    owedMains.clear();
}

void SerialThreadComunication::noteLateStop()
{
    if (givenUpStop.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    std::vector<unsigned char> reply;
    if (matcher.answeredMeanwhile(givenUpStop, &reply, now)) {
        givenUpStop.clear();
        if (ProtocolConversion::CommandResponse(reply) && lateAnswerStateVar(CMD_STOP_WORK))
            qDebug().noquote() << "STOP confermato in ritardo dal controllore:" << hexText(reply);
        return;
    }
    // Its tries are forgotten: no reply can answer it any more.
    if (now - givenUpStopAt > lateLimit)
        givenUpStop.clear();
}

bool SerialThreadComunication::replyBeforeRetry(SerialCom &port, const std::vector<unsigned char> &frame,
    std::vector<unsigned char> *reply, bool listen)
{
    // The moment after the wait: a reply whose first byte comes within one
    // frame gap is still read whole before the retry is decided.
    takeLine(port, listen);
    const ReplyMatcher::Verdict v =
        matcher.replyInHand(triedNumber, &pending, reply, std::chrono::steady_clock::now());
    if (v == ReplyMatcher::Pending) {
        // A frame that may be the reply: read on as for the try itself.
        std::vector<unsigned char> already;
        already.swap(pending);
        *reply = readReply(port, matcher, frame, triedNumber, &pending, already);
        // A damaged reply of that try: it has failed already, the retry goes.
        if (ProtocolConversion::RequestResponse(*reply).empty())
            reply->clear();
    }
    const bool inHand = !reply->empty() || matcher.answeredMeanwhile(frame, reply, std::chrono::steady_clock::now());
    if (!inHand && ReplyMatcher::opensFrame(pending)) {
        // Its bytes stopped coming: a fragment, no reply.
        qDebug().noquote() << "Frammento scartato prima del nuovo tentativo:" << hexText(pending);
        pending.clear();
    }
    return inHand;
}

void SerialThreadComunication::exchangeStep(SerialCom &port)
{
    std::vector<unsigned char> frame;
    {
        QueueLock lock;
        if (errorOccuredCommand > 0 && (serialFifo.empty() || serialFifo.front() != triedFrame)) {
            // The frame tried without reply was taken out of the queue by its
            // screen: the next one starts with all its tries, and is judged
            // by its own acknowledgement.
            errorOccuredCommand = 0;
            matcher.lineQuiet();
        }
        if (serialFifo.empty())
            return;
        frame = serialFifo.front();
        if (frame.size() < 2) {
            serialFifo.pop_front();
            return;
        }
        if (frame[1] == CMD_FIRMWARE_UPDATE) {
            // Taken out at once: the update is never retried; frames queued
            // behind it are sent afterwards.
            serialFifo.pop_front();
            errorOccuredCommand = 0;
        }
    }
    const unsigned char id = frame[1];
    // The STOP goes out anew: a reply now is the new one's.
    if (frame == givenUpStop)
        givenUpStop.clear();
    if (id == CMD_FIRMWARE_UPDATE) {
        FirmwareUpdate::run(port, frame);
        // The board restarted: no reply of before is still to come.
        matcher.clear();
        pending.clear();
        return;
    }

    // The front frame stays after a failed try: the next one is a retry,
    // unless the reply to an earlier try has come meanwhile (while a poll
    // waited, since the last try, or while the retry was about to go out: it
    // waits on the line).
    std::vector<unsigned char> reply;
    const bool retry = errorOccuredCommand > 0;
    bool inHand = retry && replyBeforeRetry(port, frame, &reply, true);
    unsigned number = 0;
    while (!inHand && !sendRequest(port, frame, retry, &number))
        inHand = replyBeforeRetry(port, frame, &reply, false);
    if (inHand) {
        qDebug().noquote() << "<< (risposta arrivata prima) " << hexText(reply);
    } else {
        triedFrame = frame;
        triedNumber = number;
        qDebug().noquote() << ">> " << QString::number(time(nullptr)) << " - " << hexText(frame);
        reply = readReply(port, matcher, frame, number, &pending);
        if (!reply.empty())
            qDebug().noquote() << "<< " << hexText(reply);
    }
    const bool n = !reply.empty();

    const bool dataRequest =
        id == CMD_GET_BLADE_MOUNT_STATE || id == CMD_GET_RESIDUAL_STEP || id == CMD_GET_FW_VERSION;
    std::vector<unsigned char> data;
    {
        QueueLock lock;
        // A producer may have emptied the queue meanwhile: only the frame that
        // was sent is taken out.
        const bool stillFront = !serialFifo.empty() && serialFifo.front() == frame;
        // No reply, or no valid frame: tried again, unless the frame is gone.
        auto failedTry = [&]() {
            if (stillFront) {
                retryRule();
            } else {
                // Taken out of the queue meanwhile: the next frame is judged
                // by its own acknowledgement.
                errorOccuredCommand = 0;
                setStateVar(id, false);
                matcher.lineQuiet();
            }
        };
        if (!n) {
            failedTry();
            return;
        }
        if (dataRequest) {
            errorOccuredCommand = 0;
            data = ProtocolConversion::RequestResponse(reply);
            if (stillFront)
                serialFifo.pop_front();
        } else if (ProtocolConversion::CommandResponse(reply)) {
            errorOccuredCommand = 0;
            if (id == CMD_SET_MAIN_LINE)
                owedMains.clear(); // a newer mains frame was taken
            setStateVar(id, true);
            if (stillFront)
                serialFifo.pop_front();
            return;
        } else if (ProtocolConversion::error_occured != 0) {
            failedTry();
            return;
        } else {
            // Refused: every queued command fails.
            if (!stillFront)
                setStateVar(id, false);
            dropQueuedFrames();
            errorOccuredCommand = 0;
            return;
        }
    }
    decodeDataReply(id, data);
}

void SerialThreadComunication::decodeDataReply(unsigned char id, const std::vector<unsigned char> &data)
{
    // data: command byte, then d1, d2, d3 ...
    switch (id) {
    case CMD_GET_BLADE_MOUNT_STATE:
        if (data.size() >= 2) {
            bladeMountState = data[1] & 0x7F;
            setStateVar(id, true);
        } else {
            setStateVar(id, false);
        }
        break;
    case CMD_GET_RESIDUAL_STEP:
        if (data.size() >= 3)
            retrivedResidualStep = uint16_t(((data[1] & 0x7F) << 7) + (data[2] & 0x7F));
        qDebug() << "Step Residui: " << int(retrivedResidualStep);
        setStateVar(id, true);
        break;
    case CMD_GET_FW_VERSION: {
        qDebug() << "**********************************************";
        QString head;
        for (size_t i = 0; i < data.size() && i < 5; ++i)
            head += QString::asprintf("%02x ", data[i]);
        qDebug().noquote() << "Risposta versione:" << head;
        if (data.size() >= 4) {
            const unsigned v = ((data[2] & 0x1Fu) << 7) | (data[3] & 0x7Fu);
            std::string mains = (data[1] & 0x0F) == 1 ? get110Voltage() : std::string("230V ");
            mains += (data[1] >> 4) == 5 ? "50Hz" : "60Hz";
            // The mains first: whoever sees the new version reads the mains
            // of the same reply.
            setFwFrequency(mains);
            setFwVersion(versionText(v));
            if (settings)
                settings->set_rete_setting(QString(), QString()); // stores its own hz under its lock
            writeVersionFile();
        }
        qDebug().noquote() << "FW Version: " << QString::fromStdString(getFwVersion());
        setStateVar(id, true);
        break;
    }
    default:
        break;
    }
}

bool SerialThreadComunication::answeredStatus(const std::vector<unsigned char> &reply)
{
    const std::vector<unsigned char> packet = ProtocolConversion::GetPacket(reply);
    if (ProtocolConversion::error_occured != 0 || !ProtocolConversion::VerifyCheckSum(packet))
        return false;
    // The status reply, or the short one of a board in its bootloader.
    return packet.size() == size_t(ProtocolConversion::ReplyLength(CMD_GET_STATUS) - 2) || packet.size() == 3;
}

std::vector<unsigned char> SerialThreadComunication::poll(SerialCom &port, unsigned char id)
{
    const std::vector<unsigned char> frame = ProtocolConversion::BuildCommand(id);
    unsigned number = 0;
    sendRequest(port, frame, false, &number);
    qDebug().noquote() << ">> " << hexText(frame);
    const std::vector<unsigned char> reply = readReply(port, matcher, frame, number, &pending);
    qDebug().noquote() << "<< " << hexText(reply);
    // A late acknowledgement of a STOP given up comes before the replies that
    // follow it: the screens learn of it before they read a status decoded
    // from the reply behind it.
    noteLateStop();
    return reply;
}

void SerialThreadComunication::pollTick(SerialCom &port)
{
    const std::vector<unsigned char> status = poll(port, CMD_GET_STATUS);
    if (!answeredStatus(status)) {
        // Nothing came, or nothing valid: a line that only brings damaged
        // frames is no live link.
        serialComunicationError = serialComunicationError + 1;
        ++unansweredStatusPolls;
        ++statusPollsUnanswered;
    } else {
        serialComunicationError = 0;
        // Queued before the screens see the answered status, so it goes ahead
        // of what they ask of a controller found again.
        sendOwedMains();
    }
    ProtocolConversion::HandshakeResponse(status);
    if (!status.empty() && errorSystem)
        errorSystem->setErrorBit(hardwareMachineError);

    if (hardwareMachineError) {
        const std::vector<unsigned char> data = ProtocolConversion::RequestResponse(poll(port, CMD_GET_ERROR));
        if (data.size() >= 2) {
            const unsigned char code = data[1] & 0x7F;
            qDebug() << "----- ERRORE ARRIVATO -----";
            qDebug() << "Codice Errore : " << int(code);
            if (errorSystem)
                errorSystem->setErrorCode(code);
        }
    }

    if (phase == 0) {
        phase = 1;
    } else if (phase == 1) {
        const std::vector<unsigned char> data =
            ProtocolConversion::RequestResponse(poll(port, CMD_GET_TEMPERATURE));
        if (data.size() >= 2) {
            const uint8_t raw = data[1] & 0x7F;
            actualTemperature = raw;
            if (const std::shared_ptr<WorkSettings> ws = actual.share())
                ws->registerNewTemperature(raw);
        }
        if (requestTreePosition)
            readTreePosition(port);
        phase = 2;
    } else {
        const std::vector<unsigned char> data = ProtocolConversion::RequestResponse(poll(port, CMD_GET_ABSORPTION));
        if (data.size() >= 2) {
            const uint8_t raw = data[1] & 0x7F;
            actualAbsorption = raw;
            if (const std::shared_ptr<WorkSettings> ws = actual.share())
                ws->registerNewAbsobtion(raw);
        }
        if (requestSensorState) {
            const std::vector<unsigned char> sensors =
                ProtocolConversion::RequestResponse(poll(port, CMD_GET_SENSOR_STATE));
            if (sensors.size() >= 3)
                actualSensorState = uint16_t(((sensors[1] & 0x7F) << 8) + (sensors[2] & 0x7F));
        }
        phase = 0;
    }
}

void SerialThreadComunication::readTreePosition(SerialCom &port)
{
    const std::vector<unsigned char> first = ProtocolConversion::RequestResponse(poll(port, CMD_GET_TREE_POSITION));
    const uint32_t hi = first.size() >= 3 ? (first[2] & 0x03u) : 0u;
    const std::vector<unsigned char> second =
        ProtocolConversion::RequestResponse(poll(port, CMD_GET_TREE_POSITION));
    // Without the second half there is no position: the old one stays.
    if (second.size() >= 3) {
        const uint32_t v = (hi << 14) + ((second[1] & 0x7Fu) << 7) + (second[2] & 0x7Fu);
        const uint32_t position = v / 2;
        if (position < 400)
            actualTreePosition = position;
    }
    qDebug() << "posizione: " << unsigned(actualTreePosition);
}
