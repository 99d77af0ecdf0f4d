/*
 * Runs a TCP listener that serves one client at a time. Every wait is bounded by the caller's time
 * and cut short by the owner's wake descriptor. init() opens a non-blocking listener and
 * waitIncomingConn() accepts a client into client_sock. getMessage() feeds the TCPFrameReader and
 * hands out one whole frame per call, and sendResponse() writes a reply whole or closes the
 * client. lastActivity is set at accept and after each whole reply, and it drives the idle close
 * in getMessage().
 */
#include "tcpserver.h"

#include "remotewait.h"

#include <QDebug>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Size of one read from the client.
const size_t READ_CHUNK = 4096;
// Longest single wait inside a write, so that the owner's status is seen.
const int WRITE_SLICE_MS = 200;
} // namespace

// socket_desc starts as the given socket, so the first connClose(), before init(), closes it.
TCPServer::TCPServer(int port, int socket) : selectedPort(port), socket_desc(socket) {}

TCPServer::~TCPServer()
{
    clientClose();
    connClose();
}

int TCPServer::init()
{
    // Non-blocking, so that accept4() after poll() cannot hang when the pending connection has
    // gone in between.
    socket_desc = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket_desc < 0) {
        printf("Could not create socket");
        fflush(stdout);
        return 1;
    }
    const int one = 1;
    // Lets a new listener bind the same port while connections of an earlier one still linger.
    setsockopt(socket_desc, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    server = sockaddr_in{};
    server.sin_family = AF_INET;
    server.sin_port = htons(uint16_t(selectedPort));
    server.sin_addr.s_addr = INADDR_ANY;
    if (bind(socket_desc, reinterpret_cast<sockaddr *>(&server), sizeof server) < 0) {
        perror("bind failed. Error");
        return 2;
    }
    puts("Socket created");
    puts("bind done");
    listen(socket_desc, BACKLOG);
    puts("Waiting for incoming connections...");
    fflush(stdout);
    return 0;
}

int TCPServer::waitIncomingConn(int waitMs)
{
    // Only one client is kept: a new wait drops the current one.
    if (client_sock >= 0)
        clientClose();
    if (socket_desc < 0)
        return 1;
    if (!waitFdOrWake(socket_desc, POLLIN, wakeFd, waitMs))
        return 1;
    socklen_t length = sizeof client;
    client_sock = accept4(socket_desc, reinterpret_cast<sockaddr *>(&client), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client_sock < 0) {
        clientConnected = false;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            perror("accept failed");
        return 1;
    }
    clientConnected = true;
    // Bytes left from an earlier client must not begin this client's first frame.
    frames.clear();
    lastActivity = Clock::now();
    printf("Connection accepted");
    fflush(stdout);
    return 0;
}

int TCPServer::remainingIdleMs() const
{
    // Example: with lastActivity 1200 ms ago, 1800 ms are left. At 3500 ms ago the result is 3000
    // - 3500 = -500, clamped to 0, which getMessage() takes as the idle limit reached.
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastActivity).count();
    return int(std::max<long long>(0, IDLE_CLOSE_MS - idle));
}

std::vector<unsigned char> TCPServer::getMessage(int waitMs)
{
    std::vector<unsigned char> frame;
    if (client_sock < 0)
        return frame;
    // One recv can bring several frames, so buffered ones are handed out first, one per call, with
    // no wait.
    if (frames.next(&frame))
        return frame;
    const int idleLeft = remainingIdleMs();
    if (idleLeft == 0) {
        qDebug() << "not recive data Countermax";
        clientClose();
        return frame;
    }
    // The wait is cut to the idle time left so the idle close comes on time: waitMs 1000 with 400
    // ms left waits 400 ms.
    if (!waitFdOrWake(client_sock, POLLIN, wakeFd, std::min(waitMs, idleLeft)))
        return frame;
    unsigned char buffer[READ_CHUNK];
    const ssize_t n = recv(client_sock, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
        if (!frames.append(buffer, size_t(n))) {
            qDebug() << "TCPServer: richiesta oltre" << int(TCPFrameReader::MAX_FRAME) << "byte, client chiuso";
            clientClose();
            return frame;
        }
        // A partial frame leaves frame empty and the client open; later calls read the rest.
        frames.next(&frame);
        return frame;
    }
    if (n == 0) {
        qDebug() << "client disconnect";
        clientClose();
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        qDebug() << "TCPServer: lettura fallita:" << strerror(errno);
        clientClose();
    }
    return frame;
}

int TCPServer::sendResponse(std::vector<unsigned char> reply)
{
    if (reply.empty())
        return 1;
    if (client_sock < 0)
        return 2;
    size_t sent = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(SEND_TIMEOUT_MS);
    while (sent < reply.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error rather than raise
        // SIGPIPE.
        const ssize_t n = send(client_sock, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Waits in slices of at most 200 ms, so keepGoing is asked between them. With no
            // keepGoing set, the waiting goes on until the deadline.
            if (left > 0 && (!keepGoing || keepGoing())) {
                pollfd p{client_sock, POLLOUT, 0};
                poll(&p, 1, int(std::min<long long>(left, WRITE_SLICE_MS)));
                continue;
            }
            qDebug() << "TCPServer: il client non legge la risposta, chiuso";
        } else {
            qDebug() << "TCPServer: scrittura fallita:" << strerror(errno);
        }
        clientClose();
        return 2;
    }
    // Only a whole reply restarts the idle window.
    lastActivity = Clock::now();
    return 0;
}

void TCPServer::clientClose()
{
    if (client_sock < 0)
        return;
    clientConnected = false;
    // EINVAL and ENOTCONN are not reported, since the peer may already have gone.
    if (shutdown(client_sock, SHUT_RDWR) < 0 && errno != EINVAL && errno != ENOTCONN) {
        printf("shutdown");
        fflush(stdout);
    }
    if (close(client_sock) < 0) {
        printf("close");
        fflush(stdout);
    }
    client_sock = -1;
    frames.clear();
}

void TCPServer::connClose()
{
    if (socket_desc >= 0)
        close(socket_desc);
    socket_desc = -1;
}
