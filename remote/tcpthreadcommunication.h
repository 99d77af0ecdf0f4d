#ifndef TCPTHREADCOMMUNICATION_H
#define TCPTHREADCOMMUNICATION_H

// The remote command server's thread. In Init it waits until the wireless link
// is up (wifiConnect), then opens its listener (a failed bind is tried again
// about once a second) and moves to Working, where it serves one client at a
// time: every whole request frame is answered by ProtocolTCP::InterpretCommand
// as soon as it is in. Once open, the listener stays open. Exit closes the
// client and the listener and ends the thread; every wait is short enough that
// a status change takes effect within about a second.

#include "manager.h"

class TCPThreadCommunication : public Manager
{
public:
    // The port to listen on and a socket the thread closes before its first
    // set-up (-1 for none).
    TCPThreadCommunication(int port, int socket);

    static void *run(void *arg);

    int comPort;
    int createdSocket;
};

#endif // TCPTHREADCOMMUNICATION_H
