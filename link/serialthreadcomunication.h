#ifndef SERIALTHREADCOMUNICATION_H
#define SERIALTHREADCOMUNICATION_H

// The worker thread that owns the serial line to the controller board: it sends
// the queued frames with retries, completes their outcome flags, stores the data
// of data replies, polls the board about every 400 ms and writes the machine
// state into the globals. A queued 0x30 frame runs the firmware update.
//
// The queue lock is taken only to look at and change the queue, never across a
// wait for the board, so producers on the GUI thread never wait for the line.
// With nothing to send, the thread sleeps until a frame is queued, its status
// changes or its next poll is due; the passes it sleeps through count towards
// the poll as if it had run them.

#include "manager.h"
#include "replymatcher.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

class SerialCom;

class SerialThreadComunication : public Manager
{
public:
    explicit SerialThreadComunication(int usecSleep = 10000);
    ~SerialThreadComunication() override;

    static void *run(void *self);

    // Passes between two poll ticks: about 400 ms whatever the cycle sleep.
    static int pollPeriod(int usecSleep);

    // Takes every frame out of the queue and marks its outcome flag failed, so
    // that no waiter hangs; `unanswered`: they go because the front frame was
    // given up with no answer. The caller holds serialFifoMutex.
    static void dropQueuedFrames(bool unanswered = false);

    // Start-up: holds the queue for holdMs (the link sends nothing meanwhile),
    // then queues the mains command with the frequency of the user settings.
    static void queueMainsCommand(bool settingsRead, int holdMs = 3000);

    // How long the line may stay silent before a reply counts as missing, in
    // deciseconds (10 on the machine). Tests shorten it; read when a thread starts.
    static void setReplyWait(int deciseconds);

    // Reads the reply to `request` (its number from `matcher`): whole frames are taken as
    // they come and judged by `matcher`; a frame that answers another request is
    // dropped (one debug line) and the reading goes on, until the request's own
    // reply (or a damaged frame in its place) has come or the line falls silent
    // (at most 200 bytes). A frame the matcher holds (it may be a left-over
    // try's) is the reply when the line falls silent with no other after it.
    // The reply expected sets how long to wait before reading. Returns that
    // frame, empty when none came; bytes read past it go to `rest`. `already`:
    // bytes taken from the line before, read first.
    static std::vector<unsigned char> readReply(SerialCom &port, ReplyMatcher &matcher,
        const std::vector<unsigned char> &request, unsigned requestNumber, std::vector<unsigned char> *rest,
        const std::vector<unsigned char> &already = std::vector<unsigned char>());

    // Whether a status reply counts as an answer for the lost-link count: a
    // whole frame with a right checksum and the length of a status reply (or
    // of the short one of a board in its bootloader).
    static bool answeredStatus(const std::vector<unsigned char> &reply);

    // Consecutive failed tries of the frame at the front of the queue.
    std::atomic<int> errorOccuredCommand{0};
    // Status polls that went without their reply since the thread was built.
    std::atomic<unsigned> unansweredStatusPolls{0};

private:
    void statusChanged() override;
    void loop();
    // The cycle sleep that ends every pass, stretched while there is nothing to do.
    void endPass(int *countdown, Status status);
    void exchangeStep(SerialCom &port);
    void pollTick(SerialCom &port);
    void retryRule();
    // A mains frame given up is kept until the next answered status poll, and
    // queued once more then if a status poll went unanswered since its first
    // failed try (the link was lost); when every poll was answered the
    // controller does not take it, and it stays given up.
    void keepGivenUpMains();
    void sendOwedMains();
    // A STOP given up with no answer is acknowledged after all when the
    // acknowledgement of one of its tries comes while the matcher still
    // remembers them: its outcome flag is set done (as long as it is still
    // marked as never answered).
    void noteLateStop();
    // Takes what waits on the line into `pending`; a frame still coming in is
    // read to its end while its bytes keep coming. `listen`: with nothing on
    // the line, waits one frame gap for a first byte.
    void takeLine(SerialCom &port, bool listen = false);
    // Books the whole frames on the line before a request goes out for the
    // requests sent before and drops the rest (one debug line with the bytes),
    // then sends the request (`retry`: another try of the same request);
    // returns its number for the reply matching.
    unsigned sendRequest(SerialCom &port, const std::vector<unsigned char> &request, bool retry);
    std::vector<unsigned char> poll(SerialCom &port, unsigned char id);
    void decodeDataReply(unsigned char id, const std::vector<unsigned char> &data);
    void readTreePosition(SerialCom &port);

    int phase = 0;
    ReplyMatcher matcher{std::chrono::milliseconds(3000)};
    // Bytes read past the last reply: dropped before the next request, or
    // judged before a retry.
    std::vector<unsigned char> pending;
    // The last frame of the queue tried, and its number for the matcher.
    std::vector<unsigned char> triedFrame;
    unsigned triedNumber = 0;
    // Unanswered status polls when the front frame first failed.
    unsigned pollsUnansweredAtFirstFailure = 0;
    // The mains frame given up, and the unanswered status polls then counted
    // from its first failure.
    std::vector<unsigned char> owedMains;
    unsigned owedMainsSince = 0;
    // The STOP frame given up last with no answer, and when; kept for as long
    // as the matcher remembers its tries.
    std::vector<unsigned char> givenUpStop;
    std::chrono::steady_clock::time_point givenUpStopAt;
    std::chrono::milliseconds lateLimit{3000};
    std::atomic<bool> loopEnded{false};
};

#endif // SERIALTHREADCOMUNICATION_H
