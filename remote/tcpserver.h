#ifndef TCPSERVER_H
#define TCPSERVER_H

// The listener of the remote command server and its one client connection.
//
// Everything waits with poll() for at most the time the caller gives, and ends
// at once when the owner's wake-up descriptor (setWakeFd) becomes readable, so
// the thread that owns the server sleeps until a client, a request or a status
// change comes.
// Requests are gathered into whole frames (TCPFrameReader); a client is closed
// when it stays silent for IDLE_CLOSE_MS after its accept or its last reply,
// when it sends an over-long frame, or when it does not take a reply within
// SEND_TIMEOUT_MS.

#include "tcpframereader.h"

#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <vector>

class TCPServer
{
public:
    static constexpr int IDLE_CLOSE_MS = 3000;
    static constexpr int SEND_TIMEOUT_MS = 3000;
    static constexpr int BACKLOG = 3;

    // The port to listen on and a socket to close before the first set-up (-1 for none).
    TCPServer(int port, int socket);
    ~TCPServer();

    TCPServer(const TCPServer &) = delete;
    TCPServer &operator=(const TCPServer &) = delete;

    // Opens the listener: 0 open, 1 the socket could not be created, 2 the bind failed.
    int init();
    // Accepts a client when one comes within the wait: 0 accepted, 1 none.
    int waitIncomingConn(int waitMs);
    // The next whole request frame of the client, when one is in within the
    // wait; empty otherwise (the client may then have been closed).
    std::vector<unsigned char> getMessage(int waitMs);
    // Writes a reply whole: 0 written, 1 empty reply (nothing written), 2 the
    // client did not take it (the client is then closed).
    int sendResponse(std::vector<unsigned char> reply);
    void clientClose();
    void connClose();
    bool clientAllreadyConnect() const { return clientConnected; }
    // Asked while a reply waits for the client: false gives the reply up.
    void setKeepGoing(std::function<bool()> check) { keepGoing = std::move(check); }
    // A descriptor whose readiness ends the waits of waitIncomingConn() and
    // getMessage() early (-1 for none).
    void setWakeFd(int fd) { wakeFd = fd; }

private:
    using Clock = std::chrono::steady_clock;
    int remainingIdleMs() const;

    int selectedPort;
    int socket_desc;
    int client_sock = -1;
    sockaddr_in server{};
    sockaddr_in client{};
    bool clientConnected = false;
    TCPFrameReader frames;
    Clock::time_point lastActivity;
    std::function<bool()> keepGoing;
    int wakeFd = -1;
};

#endif // TCPSERVER_H
