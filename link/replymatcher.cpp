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
    if (held.request != request)
        held = Held();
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
        if (to == first && !held.reply.empty()) {
            // A second frame for us: the one held came before it, from a left-over try.
            releaseHeld(request, now);
            continue;
        }
        if (pending) {
            held = {request, reply};
            return Pending;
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
    if (held.request != request || held.reply.empty()) {
        held = Held();
        return false;
    }
    *reply = held.reply;
    held = Held();
    forgetLate(now);
    const auto first = std::find_if(unanswered.begin(), unanswered.end(),
                                    [request](const Sent &s) { return !s.leftOver && s.request == request; });
    if (first != unanswered.end())
        settle(first, *reply, false, now);
    return true;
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
    bool isHeld = false;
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
        isHeld = v == Pending;
    }
    return isHeld ? Pending : Other;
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

void ReplyMatcher::passed(const Bytes &reply, Clock::time_point now)
{
    forgetLate(now);
    held = Held();
    Bytes packet;
    if (!validPacket(reply, &packet))
        return;
    const auto to = std::find_if(unanswered.begin(), unanswered.end(),
                                 [&packet](const Sent &s) { return takesPacket(s, packet); });
    if (to != unanswered.end())
        settle(to, reply, true, now);
}

void ReplyMatcher::settle(Queue::iterator to, const Bytes &reply, bool elsewhere, Clock::time_point now)
{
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
}

bool ReplyMatcher::takeFrame(Bytes *bytes, Bytes *frame)
{
    auto start = bytes->end();
    for (auto it = bytes->begin(); it != bytes->end(); ++it) {
        if (*it == FRAME_START) {
            start = it;
        } else if (*it == FRAME_END && start != bytes->end()) {
            frame->assign(start, it + 1);
            bytes->erase(bytes->begin(), it + 1);
            return true;
        }
    }
    return false;
}
