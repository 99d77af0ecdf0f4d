#ifndef REPLYMATCHER_H
#define REPLYMATCHER_H

// Decides which request a frame from the controller answers.
//
// The board answers every request with one frame, in the order the requests
// came, but not always in time: a reply that comes after the link stopped
// waiting for it must not be taken for the answer to a later request. So every
// request that went out is remembered until its reply comes, and each frame
// goes to the oldest request it can answer: a data reply or a refusal to the
// oldest request of its id, an acknowledgement F3 7F 7F FC (it carries no id) to
// the oldest command. The frame answers the request just sent only when that
// oldest one is this request (or an earlier try of it). When a frame goes to a
// request, the requests sent before that one have had their replies or lost them.
//
// A request whose reply never comes (the board lost it) would take the next
// reply of its kind for itself; it is forgotten once a later request of any id
// gets its reply, and in any case after `lateLimit`.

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
        Other,   // the reply to another request
    };

    explicit ReplyMatcher(std::chrono::milliseconds lateLimit);

    // Requests whose reply is an acknowledgement (every command but the data
    // requests 0x70-0x78 and the firmware update 0x30).
    static bool expectsAcknowledgement(unsigned char id);

    // `request` (a whole frame) went out at `at`; `retry` when it is another try
    // of the last request of that frame, whose late reply answers it as well.
    // Returns the number of the request.
    unsigned sent(const Bytes &request, Clock::time_point at, bool retry);
    // A whole frame `reply` came while request number `request` waits.
    Verdict judge(unsigned request, const Bytes &reply, Clock::time_point now);
    // A whole frame came while no request waits (pending on the line before a request).
    void passed(const Bytes &reply, Clock::time_point now);
    // Forgets every request (the line was opened anew, the board restarted).
    void clear();
    // Requests still waiting for their reply.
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
    };
    using Queue = std::deque<Sent>;

    // The request a reply with this packet goes to, end() when none (a damaged
    // frame goes the way a reply to `waiting` would).
    Queue::iterator addressee(const Bytes &packet, bool valid, const Sent *waiting);
    void forgetLate(Clock::time_point now);

    std::chrono::milliseconds lateLimit;
    Queue unanswered;
    unsigned lastRequest = 0;
};

#endif // REPLYMATCHER_H
