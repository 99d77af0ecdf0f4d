#ifndef UDPTHREADCOMMUNICATION_H
#define UDPTHREADCOMMUNICATION_H

// The discovery responder's thread. In Init it waits until the wireless link is
// up (wifiConnect), then binds a datagram socket to its port (tried again about
// once a second) and moves to Working, where it answers every datagram with
// the four bytes "VORN" sent back to the sender. Exit closes the socket and
// ends the thread within about a second.

#include "manager.h"

class UDPThreadCommunication : public Manager
{
public:
    static constexpr int BUFFER_SIZE = 1024;

    // The port to bind and a socket the thread closes before its first set-up
    // (-1 for none).
    UDPThreadCommunication(int port, int socket);

    static void *run(void *arg);

    int comPort;
    int createdSocket;
};

#endif // UDPTHREADCOMMUNICATION_H
