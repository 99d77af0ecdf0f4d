#ifndef REPLYMATCHER_H
#define REPLYMATCHER_H

// Decides which request a frame from the controller answers.
//
// The board answers every request with one frame, in the order the requests
// came, but not always: a reply may be lost (it never comes) or late (it comes
// after the link stopped waiting for it, and before the reply to the next
// request). When the link's wait ends nobody can tell the two apart yet, so a
// request whose wait ended stays remembered for a while (`lateLimit`), and
// every frame is judged by these rules, in this order:
//
// 1. All tries of one frame are one request: a reply to any try answers it, and
//    once it is answered its other tries are forgotten. A late reply of the
//    first try answers the retry; a left-over try of an answered request takes
//    no later reply.
// 2. A frame that could answer the request just sent (an acknowledgement or a
//    refusal with its id for a command, a reply with its id for a data request)
//    is that request's reply, unless it is evidently a late reply of an earlier
//    request still waiting. It is evidently late when
//    a. the earlier request could take it and is still "on the line": the link
//       gave up waiting for it and went straight on to the next request, with
//       no pause in between (the second half of the shaft position pair, a poll
//       right behind a failed one). Once the link has left the line quiet (it
//       had nothing to send and waited for its next poll), a request given up
//       before counts as lost: the next reply of its kind goes to the request
//       that was just sent, so a lost status reply costs that one poll only; or
//    b. another frame has come right behind it: only the last of the frames
//       that came after the request went out can be its reply.
// 3. A frame that cannot be the reply to the request just sent goes to the
//    oldest earlier request still waiting that could take it (a late status
//    reply while a command waits).
// 4. Any other well-formed frame that comes while a command waits for its
//    acknowledgement is that command's refusal, whatever id it carries.
// 5. A frame that none of these places answers nothing and is dropped.
//
// When a frame answers a request, every request sent before that request's
// first try has had its reply or lost it, and is forgotten. A damaged frame
// (its id cannot be read) goes the way a reply of the request just sent would.
// A request answered while the link waited for another one keeps its reply, so
// that a retry of it is not sent again (answeredMeanwhile).

#include <chrono>
#include <cstddef>
#include <deque>
#include <vector>

class ReplyMatcher
{
public:
    using Bytes = std::vector<unsigned char>;
    using Clock = std::chrono::steady_clock;

    enum Verdict {
        Answer,  // the reply to the request just sent (data, acknowledgement or refusal)
        Damaged, // no valid frame: the request's reply came damaged
        Other,   // the reply to another request, or to none
    };

    explicit ReplyMatcher(std::chrono::milliseconds lateLimit);

    // Requests whose reply is an acknowledgement (every command but the data
    // requests 0x70-0x78 and the firmware update 0x30).
    static bool expectsAcknowledgement(unsigned char id);

    // `request` (a whole frame) went out at `at`; `retry` when it is another try
    // of the last request of that frame, whose late reply answers it as well.
    // Returns the number of the request (the same for every try).
    unsigned sent(const Bytes &request, Clock::time_point at, bool retry);
    // A whole frame `reply` came while request number `request` waits;
    // `followed`: more bytes came right behind it (another frame on its way).
    Verdict judge(unsigned request, const Bytes &reply, Clock::time_point now, bool followed = false);
    // A whole frame came while no request waits (pending on the line before a request).
    void passed(const Bytes &reply, Clock::time_point now);
    // The link leaves the line quiet for a while (nothing to send until its
    // next poll): the requests whose wait has ended count as lost, but for
    // replies that can be no other request's.
    void lineQuiet();
    // The reply that answered the last request of this frame while the link
    // waited for another request (or for none), if one came within the late
    // limit: the retry need not go out. Taken once.
    bool answeredMeanwhile(const Bytes &request, Bytes *reply, Clock::time_point now);
    // Forgets every request (the line was opened anew, the board restarted).
    void clear();
    // Tries of requests still waiting for their reply.
    size_t waiting() const { return unanswered.size(); }

    // Takes the first whole frame (start marker to end marker; a second start
    // marker starts the frame again) out of `bytes`, with whatever came before
    // it. False when `bytes` holds no whole frame.
    static bool takeFrame(Bytes *bytes, Bytes *frame);

private:
    struct Sent {
        Bytes frame;
        Clock::time_point at;
        unsigned request;
        bool onLine; // given up with no pause since
    };
    struct Answered {
        Bytes frame;
        Bytes reply;
        Clock::time_point at;
    };
    using Queue = std::deque<Sent>;

    // Forgets the answered request and every request sent before its first try.
    void settle(unsigned request, const Bytes &reply, bool elsewhere, Clock::time_point now);
    void forgetLate(Clock::time_point now);

    std::chrono::milliseconds lateLimit;
    Queue unanswered;
    std::deque<Answered> answered;
    unsigned lastRequest = 0;
};

#endif // REPLYMATCHER_H
