#ifndef REPLYMATCHER_H
#define REPLYMATCHER_H

// Decides which request a frame from the controller answers.
//
// The board answers every request with one frame, in the order the requests
// came, but not always: a reply may be lost (it never comes) or late (it comes
// after the link stopped waiting for it, and before the reply to the next
// request). When the link's wait ends nobody can tell the two apart yet, so a
// request whose wait ended stays remembered for a while (`lateLimit`), and
// every frame is judged by these rules:
//
// 1. All tries of one frame are one request: a reply to any try answers it. Its
//    other tries are then left over: each may still bring a late reply, or
//    none. A late reply of the first try thus answers the retry.
// 2. A frame that could answer the request just sent (an acknowledgement, or a
//    reply with its id) is that request's reply, whatever stray bytes, noise
//    or fragments trail it, unless it is evidently a late reply of an earlier
//    request:
//    a. an earlier request that could take it is still "on the line" (the link
//       gave up waiting for it and went straight on to the next request, with
//       no pause in between: the second half of the shaft position pair right
//       behind a first half without reply), and a whole well-formed frame
//       comes right behind it. Without a frame behind it the frame is held as
//       in c. Once the link has left the line quiet (it had nothing to send and
//       waited for its next poll, or it gave up or dropped the frame it tried)
//       the requests given up before count as lost for replies that could be
//       another's, and left-over tries are forgotten: the next reply of a kind
//       goes to the request just sent, so a lost status reply costs one poll;
//    b. a left-over try could take it: it is held too.
//    c. A held frame is the request's own reply unless a second frame the
//       request can take comes before the line falls silent (then the held one
//       was the earlier request's, or the left-over's), or a frame for a
//       request sent after it comes (the board answers in order: it was the
//       request's own). It stays held whatever other frames come meanwhile.
//       The line is not silent for it before the time that passed between the
//       earliest request that could own it and the request has passed again
//       since it came (heldUntil): the board, as late with the request as with
//       that one, answers it that much later.
//       So the command after one that needed a retry is judged by its own
//       acknowledgement whether the first try's reply was lost or late, and is
//       never sent again for a reply that went to a left-over.
// 3. A frame that cannot be the reply to the request just sent goes to the
//    oldest earlier request still remembered that could take it (a late status
//    reply while a command waits). When that is a left-over try and a command
//    whose wait has ended (its retry is due) could take it too, it is held for
//    that command as in c, exactly as if it had come while the command waited:
//    a poll between a try and its retry changes nothing.
// 4. Any other well-formed frame that comes while a command waits for its
//    acknowledgement, with no whole frame behind it, is that command's refusal,
//    whatever id it carries. A frame behind the acknowledgement is never judged:
//    the acknowledgement has answered.
// 5. A frame that none of these places answers nothing and is dropped. Markers
//    with less than an id and a checksum between them (F3 FC, F3 xx FC) are
//    line noise, no frame at all: they answer nothing and refuse nothing.
//
// When a frame answers a request, every request sent before it has had its
// reply or lost it, and is forgotten. A damaged frame (its id cannot be read)
// goes the way a reply of the request just sent would. A request answered
// while the link waited for another one keeps its reply, so that a retry of it
// is not sent (answeredMeanwhile); so does a reply already on the line when a
// retry is due (replyInHand).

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
        Other,   // the reply to another request (or held for it, rule 3), or to none, or noise
        Pending, // ours unless another frame for us comes before the line falls silent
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
    // `followed`: a whole well-formed frame came right behind it.
    Verdict judge(unsigned request, const Bytes &reply, Clock::time_point now, bool followed = false);
    // A retry of request number `request` is due and `line` holds what came
    // since its last try: its frames are judged (and taken out of `line`) as
    // if they came while it waited. Answer, with the reply, when its own reply
    // is among them: the retry need not go out. Pending when a frame is held
    // for it (from `line`, or from a poll since): the link reads on until the
    // line falls silent (silence()) or another frame comes, as for a reply it
    // waits for. Other when nothing for it came.
    Verdict replyInHand(unsigned request, Bytes *line, Bytes *reply, Clock::time_point now);
    // The line fell silent while request number `request` waited: the frame
    // held for it (Pending) is its reply, given in `reply`. False when none is held.
    bool silence(unsigned request, Bytes *reply, Clock::time_point now);
    // Until when the line is not silent for the frame held for request number
    // `request` (rule 2c), whatever the reply wait: the time it came plus the
    // time between the earliest request that could own it and the request's
    // last try. The clock's epoch when none is held for it.
    Clock::time_point heldUntil(unsigned request) const;
    // A whole frame came while no request waits (pending on the line before a request).
    void passed(const Bytes &reply, Clock::time_point now);
    // The link leaves the line quiet for a while (nothing to send until its
    // next poll), or the frame it tried is gone from its queue (given up or
    // taken out): the requests whose wait has ended count as lost, but for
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
    // marker starts the frame again; markers with less than an id and a
    // checksum between them are noise) out of `bytes`, with whatever came
    // before it. False when `bytes` holds no whole frame.
    static bool takeFrame(Bytes *bytes, Bytes *frame);
    // Whether `bytes` end in a frame still coming in: a start marker with no
    // end marker behind it, and only bytes a frame can carry.
    static bool opensFrame(const Bytes &bytes);
    // Whether `bytes` hold a whole well-formed frame (start to end marker, a
    // right checksum).
    static bool holdsFrame(const Bytes &bytes);
    // Whether a frame has begun in `bytes`: a whole one (well-formed or not)
    // or one still coming in. Stray bytes and noise begin none.
    static bool beginsFrame(const Bytes &bytes);

private:
    struct Sent {
        Bytes frame;
        Clock::time_point at;
        unsigned request;
        bool onLine;   // given up with no pause since
        bool leftOver; // another try of a request already answered (its number is 0)
    };
    struct Held {
        unsigned request = 0;
        Bytes reply;
        Clock::time_point until;
    };
    struct Answered {
        Bytes frame;
        Bytes reply;
        Clock::time_point at;
    };
    using Queue = std::deque<Sent>;
    // What becomes of a frame for an earlier request than the one waiting.
    enum Placing {
        Give,  // it goes to that request
        Kept,  // held for a command whose retry is due
        Again, // a held frame gave way: judge the frame again
    };

    static bool takesPacket(const Sent &s, const Bytes &packet);
    // `to` is answered by `reply` (while another request waited: `elsewhere`):
    // the requests sent before it are forgotten, its other tries left over.
    void settle(Queue::iterator to, const Bytes &reply, bool elsewhere, Clock::time_point now);
    // The held frame came before another one for request `request`: an
    // earlier request's on the line, or a left-over's.
    void releaseHeld(unsigned request, Clock::time_point now);
    // The held frame is its request's reply (while another request waited:
    // `elsewhere`).
    void resolveHeld(Clock::time_point now, bool elsewhere = true);
    // `to`, an earlier request than `request` (0 for none), could take `reply`.
    Placing placeAnother(Queue::iterator to, unsigned request, const Bytes &reply, Clock::time_point now);
    Queue::iterator firstTry(unsigned request);
    // Holds `reply` for request number `request` (rule 2c), come at `now`.
    void hold(unsigned request, const Bytes &reply, Clock::time_point now);
    // A frame for `to` came behind the held one: the held frame goes to the
    // request the order of replies gives it. Returns `to`, still valid.
    Queue::iterator heldBefore(Queue::iterator to, Clock::time_point now);
    void forgetLate(Clock::time_point now);

    std::chrono::milliseconds lateLimit;
    Queue unanswered;
    std::deque<Answered> answered;
    Held held;
    unsigned lastRequest = 0;
};

#endif // REPLYMATCHER_H
