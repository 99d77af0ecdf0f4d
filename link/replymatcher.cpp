#include "replymatcher.h"

#include "protocolconversion.h"

#include <algorithm>
#include <functional>

namespace {
// More requests than wait within the late limit (a poll tick is at most four
// requests, a job five frames tried three times each).
const size_t MOST_WAITING = 32;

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

ReplyMatcher::ReplyMatcher(std::chrono::milliseconds lateLimit) : lateLimit(lateLimit) {}

bool ReplyMatcher::expectsAcknowledgement(unsigned char id)
{
    return id != CMD_FIRMWARE_UPDATE && (id < CMD_GET_STATUS || id > CMD_GET_TREE_POSITION);
}

unsigned ReplyMatcher::sent(const Bytes &request, Clock::time_point at, bool retry)
{
    forgetLate(at);
    unsigned number = 0;
    if (retry) {
        const auto last = std::find_if(unanswered.rbegin(), unanswered.rend(),
                                       [&request](const Sent &s) { return s.frame == request; });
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
    unanswered.push_back({request, at, number});
    return number;
}

ReplyMatcher::Queue::iterator ReplyMatcher::addressee(const Bytes &packet, bool valid, const Sent *waiting)
{
    std::function<bool(const Sent &)> answers;
    if (valid && isAcknowledgement(packet)) {
        answers = [](const Sent &s) { return expectsAcknowledgement(s.frame[1]); };
    } else if (valid) {
        const unsigned char id = packet[0];
        answers = [id](const Sent &s) { return s.frame[1] == id; };
    } else if (waiting) {
        // Its id cannot be read: it goes the way a reply to the waiting request would.
        const unsigned char id = waiting->frame[1];
        const bool acknowledged = expectsAcknowledgement(id);
        answers = [id, acknowledged](const Sent &s) {
            return acknowledged ? expectsAcknowledgement(s.frame[1]) : s.frame[1] == id;
        };
    } else {
        return unanswered.end();
    }
    return std::find_if(unanswered.begin(), unanswered.end(), answers);
}

ReplyMatcher::Verdict ReplyMatcher::judge(unsigned request, const Bytes &reply, Clock::time_point now)
{
    forgetLate(now);
    const auto waiting = std::find_if(unanswered.rbegin(), unanswered.rend(),
                                      [request](const Sent &s) { return s.request == request; });
    Bytes packet;
    const bool valid = validPacket(reply, &packet);
    const auto to = addressee(packet, valid, waiting == unanswered.rend() ? nullptr : &*waiting);
    if (to == unanswered.end())
        return valid ? Other : Damaged;
    const bool ours = to->request == request;
    // The requests sent before it have had their replies, or lost them.
    unanswered.erase(unanswered.begin(), to + 1);
    if (!ours)
        return Other;
    return valid ? Answer : Damaged;
}

void ReplyMatcher::passed(const Bytes &reply, Clock::time_point now)
{
    forgetLate(now);
    Bytes packet;
    const bool valid = validPacket(reply, &packet);
    const auto to = addressee(packet, valid, nullptr);
    if (to != unanswered.end())
        unanswered.erase(unanswered.begin(), to + 1);
}

void ReplyMatcher::clear()
{
    unanswered.clear();
}

void ReplyMatcher::forgetLate(Clock::time_point now)
{
    while (!unanswered.empty() && now - unanswered.front().at > lateLimit)
        unanswered.pop_front();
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
