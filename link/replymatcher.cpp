#include "replymatcher.h"

#include "protocolconversion.h"

#include <algorithm>
#include <iterator>

namespace {
// More requests than wait within the late limit (a poll tick is at most four
// requests, a job five frames tried three times each).
const size_t MOST_WAITING = 32;
// Replies kept for requests answered while the link waited for another.
const size_t MOST_ANSWERED = 8;

bool validPacket(const ReplyMatcher::Bytes &reply, ReplyMatcher::Bytes *packet)
{
    *packet = ProtocolConversion::GetPacket(reply);
    return ProtocolConversion::error_occured == 0 && !packet->empty() && ProtocolConversion::VerifyCheckSum(*packet);
}

bool isAcknowledgement(const ReplyMatcher::Bytes &packet)
{
    return packet.size() == 2 && packet[0] == CMD_ACK && packet[1] == CMD_ACK;
}

// Markers with less than an id and a checksum between them (F3 FC, F3 xx FC):
// no frame of the protocol, only line noise that happens to hold both markers.
bool isNoise(const ReplyMatcher::Bytes &frame)
{
    return frame.size() < 4;
}
} // namespace

bool ReplyMatcher::takesPacket(const Sent &s, const Bytes &packet)
{
    return isAcknowledgement(packet) ? expectsAcknowledgement(s.frame[1]) : s.frame[1] == packet[0];
}

ReplyMatcher::ReplyMatcher(std::chrono::milliseconds lateLimit) : lateLimit(lateLimit) {}

bool ReplyMatcher::expectsAcknowledgement(unsigned char id)
{
    return id != CMD_FIRMWARE_UPDATE && (id < CMD_GET_STATUS || id > CMD_GET_TREE_POSITION);
}

unsigned ReplyMatcher::sent(const Bytes &request, Clock::time_point at, bool retry)
{
    forgetLate(at);
    // The request goes out again: an answer kept for it is not wanted any more.
    answered.erase(std::remove_if(answered.begin(), answered.end(),
                                  [&request](const Answered &a) { return a.frame == request; }),
        answered.end());
    unsigned number = 0;
    if (retry) {
        const auto last = std::find_if(unanswered.rbegin(), unanswered.rend(),
                                       [&request](const Sent &s) { return !s.leftOver && s.frame == request; });
        if (last != unanswered.rend())
            number = last->request;
    }
    if (number == 0) {
        if (++lastRequest == 0)
            ++lastRequest;
        number = lastRequest;
    }
    if (request.size() < 2)
        return number;
    if (unanswered.size() >= MOST_WAITING)
        unanswered.pop_front();
    unanswered.push_back({request, at, number, true, false});
    return number;
}

ReplyMatcher::Verdict ReplyMatcher::judge(unsigned request, const Bytes &reply, Clock::time_point now, bool followed)
{
    forgetLate(now);
    if (isNoise(reply))
        return Other;
    Bytes packet;
    const bool valid = validPacket(reply, &packet);
    for (;;) {
        const auto first = std::find_if(unanswered.begin(), unanswered.end(),
                                        [request](const Sent &s) { return !s.leftOver && s.request == request; });
        const Sent *waiting = first == unanswered.end() ? nullptr : &*first;
        if (!valid && !waiting)
            return followed ? Other : Damaged;

        // Could the frame be the reply of request `s`, by its kind and id?
        auto takes = [&](const Sent &s) {
            if (valid)
                return takesPacket(s, packet);
            // Its id cannot be read: it goes the way a reply to the waiting request would.
            const unsigned char id = waiting->frame[1];
            return expectsAcknowledgement(id) ? expectsAcknowledgement(s.frame[1]) : s.frame[1] == id;
        };
        auto earlier = [&](bool onLineOnly) {
            return std::find_if(unanswered.begin(), unanswered.end(), [&](const Sent &s) {
                const bool before = s.leftOver || s.request != request;
                return before && (!onLineOnly || (s.onLine && !s.leftOver)) && takes(s);
            });
        };

        auto to = unanswered.end();
        bool pending = false;
        if (waiting && takes(*waiting)) {
            const auto onLine = earlier(true);
            if (onLine != unanswered.end() && (followed || !valid)) {
                // A late reply of the request given up just before, with
                // another frame behind it (or a damaged one: read on).
                to = onLine;
            } else {
                to = first;
                // An earlier request on the line, or a left-over try of an
                // answered one, may still bring its reply: this one is ours
                // only if no other frame for us follows before the line
                // falls silent.
                pending = valid && (onLine != unanswered.end() ||
                                       std::any_of(unanswered.begin(), unanswered.end(),
                                           [&](const Sent &s) { return s.leftOver && takes(s); }));
            }
        } else {
            to = earlier(false);
            if (to == unanswered.end() && waiting && !followed && valid && expectsAcknowledgement(waiting->frame[1]))
                to = first; // a refusal
        }
        if (to == unanswered.end())
            return (valid || followed) ? Other : Damaged;
        if (to == first && held.request != 0 && held.request == request) {
            // A second frame for us: the one held came before it, from a left-over try.
            releaseHeld(request, now);
            continue;
        }
        if (pending) {
            if (held.request != 0) {
                // Another request's frame is held: this one came behind it.
                heldBefore(first, now);
                continue;
            }
            hold(request, reply, now);
            return Pending;
        }
        if (to != first && valid) {
            const Placing p = placeAnother(to, request, reply, now);
            if (p == Again)
                continue;
            if (p == Kept)
                return Other;
        }
        const bool ours = to == first;
        settle(to, reply, !ours && valid, now);
        if (!ours)
            return Other;
        return valid ? Answer : Damaged;
    }
}

bool ReplyMatcher::silence(unsigned request, Bytes *reply, Clock::time_point now)
{
    // A frame held for another request stays held: that request's retry, or
    // a frame for a request sent after it, decides.
    forgetLate(now);
    if (held.request == 0 || held.request != request)
        return false;
    *reply = held.reply;
    resolveHeld(now, false);
    return true;
}

ReplyMatcher::Queue::iterator ReplyMatcher::firstTry(unsigned request)
{
    return std::find_if(unanswered.begin(), unanswered.end(),
                        [request](const Sent &s) { return !s.leftOver && s.request == request; });
}

void ReplyMatcher::hold(unsigned request, const Bytes &reply, Clock::time_point now)
{
    held = {request, reply, now};
    Bytes packet;
    if (!validPacket(reply, &packet))
        return;
    // The board answers in order: behind a late reply of another request
    // that could own the frame, the request's own comes as much later as it
    // was sent after that one.
    bool ours = false;
    bool other = false;
    Clock::time_point last;
    Clock::time_point owner;
    for (const Sent &s : unanswered) {
        if (!s.leftOver && s.request == request) {
            last = ours ? std::max(last, s.at) : s.at;
            ours = true;
        } else if ((s.leftOver || s.onLine) && takesPacket(s, packet)) {
            owner = other ? std::min(owner, s.at) : s.at;
            other = true;
        }
    }
    if (ours && other && last > owner)
        held.until = now + (last - owner);
}

ReplyMatcher::Clock::time_point ReplyMatcher::heldUntil(unsigned request) const
{
    return held.request != 0 && held.request == request ? held.until : Clock::time_point();
}

void ReplyMatcher::resolveHeld(Clock::time_point now, bool elsewhere)
{
    const Held was = held;
    held = Held();
    const auto to = firstTry(was.request);
    if (to != unanswered.end())
        settle(to, was.reply, elsewhere, now);
}

ReplyMatcher::Placing ReplyMatcher::placeAnother(Queue::iterator to, unsigned request, const Bytes &reply,
    Clock::time_point now)
{
    Bytes packet;
    if (!validPacket(reply, &packet))
        return Give;
    if (!to->leftOver) {
        if (to->request != held.request)
            return Give;
        // A second frame for the request a frame is held for: the held one
        // was a left-over try's (or an earlier request's on the line).
        releaseHeld(held.request, now);
        return Again;
    }
    // A left-over try's, or the late reply of a request waiting for its
    // retry: held for that request as if it had come while it waited, so that
    // one reply is judged one way whether or not a poll came between.
    const auto waits = std::find_if(to + 1, unanswered.end(), [&](const Sent &s) {
        return !s.leftOver && s.request != request && takesPacket(s, packet);
    });
    if (waits == unanswered.end())
        return Give;
    if (held.request == waits->request) {
        releaseHeld(held.request, now);
        return Again;
    }
    if (held.request != 0) {
        heldBefore(to, now);
        return Again;
    }
    hold(waits->request, reply, now);
    return Kept;
}

void ReplyMatcher::releaseHeld(unsigned request, Clock::time_point now)
{
    const Bytes before = held.reply;
    held = Held();
    Bytes packet;
    if (!validPacket(before, &packet))
        return;
    const auto to = std::find_if(unanswered.begin(), unanswered.end(), [&](const Sent &s) {
        return (s.leftOver || (s.onLine && s.request != request)) && takesPacket(s, packet);
    });
    if (to != unanswered.end())
        settle(to, before, !to->leftOver, now);
}

ReplyMatcher::Verdict ReplyMatcher::replyInHand(unsigned request, Bytes *line, Bytes *reply, Clock::time_point now)
{
    Bytes frame;
    while (takeFrame(line, &frame)) {
        Bytes packet;
        // A damaged frame: the try it answered has failed already.
        if (!validPacket(frame, &packet))
            continue;
        const Verdict v = judge(request, frame, now, holdsFrame(*line));
        if (v == Answer) {
            *reply = frame;
            return Answer;
        }
    }
    // A frame held for it (now, or while a poll waited) stays held until
    // the line falls silent or another frame for it comes.
    forgetLate(now);
    return held.request != 0 && held.request == request ? Pending : Other;
}

bool ReplyMatcher::holdsFrame(const Bytes &bytes)
{
    Bytes rest = bytes;
    Bytes frame;
    Bytes packet;
    while (takeFrame(&rest, &frame)) {
        if (validPacket(frame, &packet))
            return true;
    }
    return false;
}

bool ReplyMatcher::beginsFrame(const Bytes &bytes)
{
    Bytes rest = bytes;
    Bytes frame;
    return opensFrame(bytes) || takeFrame(&rest, &frame);
}

void ReplyMatcher::passed(const Bytes &reply, Clock::time_point now)
{
    forgetLate(now);
    Bytes packet;
    if (isNoise(reply) || !validPacket(reply, &packet))
        return;
    for (;;) {
        const auto to = std::find_if(unanswered.begin(), unanswered.end(),
                                     [&packet](const Sent &s) { return takesPacket(s, packet); });
        if (to == unanswered.end())
            return;
        const Placing p = placeAnother(to, 0, reply, now);
        if (p == Again)
            continue;
        if (p == Give)
            settle(to, reply, true, now);
        return;
    }
}

ReplyMatcher::Queue::iterator ReplyMatcher::heldBefore(Queue::iterator to, Clock::time_point now)
{
    if (held.request == 0 || (!to->leftOver && to->request == held.request))
        return to;
    // A frame is held for another request and this reply came behind it.
    // The board answers in order: when that request was sent before,
    // nothing more for it can come and the held frame was its reply;
    // when it was sent after, the held frame was not its, but an earlier
    // request's (the oldest that can take it), or none's.
    const auto index = to - unanswered.begin();
    const auto heldAt = firstTry(held.request);
    const Held was = held;
    held = Held();
    auto owner = unanswered.end();
    if (heldAt < to) {
        owner = heldAt;
    } else {
        Bytes packet;
        if (validPacket(was.reply, &packet))
            owner = std::find_if(unanswered.begin(), to, [&](const Sent &s) { return takesPacket(s, packet); });
        if (owner == to)
            owner = unanswered.end();
    }
    if (owner != unanswered.end()) {
        const auto gone = owner - unanswered.begin() + 1;
        settle(owner, was.reply, !owner->leftOver, now);
        to = unanswered.begin() + (index - gone);
    }
    return to;
}

void ReplyMatcher::settle(Queue::iterator to, const Bytes &reply, bool elsewhere, Clock::time_point now)
{
    to = heldBefore(to, now);
    // The requests sent before it have had their replies, or lost them.
    if (to->leftOver) {
        unanswered.erase(unanswered.begin(), to + 1);
        return;
    }
    const unsigned request = to->request;
    if (elsewhere) {
        if (answered.size() >= MOST_ANSWERED)
            answered.pop_front();
        answered.push_back({to->frame, reply, now});
    }
    unanswered.erase(unanswered.begin(), to + 1);
    // Its other tries may still bring a reply each: left-overs, which take
    // nothing that another request can take instead.
    for (Sent &s : unanswered) {
        if (!s.leftOver && s.request == request) {
            s.leftOver = true;
            s.request = 0;
        }
    }
}

void ReplyMatcher::lineQuiet()
{
    // The command tried last is answered, given up or taken out.
    held = Held();
    unanswered.erase(std::remove_if(unanswered.begin(), unanswered.end(), [](const Sent &s) { return s.leftOver; }),
        unanswered.end());
    for (Sent &s : unanswered)
        s.onLine = false;
}

bool ReplyMatcher::answeredMeanwhile(const Bytes &request, Bytes *reply, Clock::time_point now)
{
    forgetLate(now);
    const auto it = std::find_if(answered.rbegin(), answered.rend(),
                                 [&request](const Answered &a) { return a.frame == request; });
    if (it == answered.rend())
        return false;
    *reply = it->reply;
    answered.erase(std::next(it).base());
    return true;
}

void ReplyMatcher::clear()
{
    held = Held();
    unanswered.clear();
    answered.clear();
}

void ReplyMatcher::forgetLate(Clock::time_point now)
{
    while (!unanswered.empty() && now - unanswered.front().at > lateLimit)
        unanswered.pop_front();
    while (!answered.empty() && now - answered.front().at > lateLimit)
        answered.pop_front();
    if (held.request != 0 && firstTry(held.request) == unanswered.end())
        held = Held();
}

bool ReplyMatcher::takeFrame(Bytes *bytes, Bytes *frame)
{
    auto start = bytes->end();
    for (auto it = bytes->begin(); it != bytes->end(); ++it) {
        if (*it == FRAME_START) {
            start = it;
        } else if (*it == FRAME_END && start != bytes->end()) {
            if (it - start < 3) {
                // Noise: no frame starts before the next start marker.
                start = bytes->end();
                continue;
            }
            frame->assign(start, it + 1);
            bytes->erase(bytes->begin(), it + 1);
            return true;
        }
    }
    return false;
}

bool ReplyMatcher::opensFrame(const Bytes &bytes)
{
    const auto start = std::find(bytes.rbegin(), bytes.rend(), FRAME_START);
    if (start == bytes.rend())
        return false;
    // Between the markers every byte stays below 0x80.
    return std::all_of(bytes.rbegin(), start, [](unsigned char b) { return b < 0x80; });
}
