/*
 * Runs the discovery responder's loop on the thread that Manager starts, reading the status at the
 * top of each pass. The socket lives only in the local sock. Each Init attempt replaces it and
 * Exit closes it.
 */
#include "udpthreadcommunication.h"

#include "remotewait.h"
#include "vars.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

UDPThreadCommunication::UDPThreadCommunication(int port, int socket)
    : Manager(&UDPThreadCommunication::run, 10000), comPort(port), createdSocket(socket)
{
}

void *UDPThreadCommunication::run(void *arg)
{
    auto *self = static_cast<UDPThreadCommunication *>(arg);
    // The owner set both before start() created this thread.
    int sock = self->createdSocket;
    // Built once and reused for every bind attempt.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(uint16_t(self->comPort));
    local.sin_addr.s_addr = INADDR_ANY;
    char buffer[BUFFER_SIZE + 1];
    static const char reply[4] = {'V', 'O', 'R', 'N'};

    for (;;) {
        self->stampCycle();
        const Status status = self->getStatus();
        if (status == Exit) {
            if (sock >= 0)
                close(sock);
            break;
        }
        if (status == Init) {
            if (!wifiConnect) {
                sleepInStatus(*self, Init, 1000);
                continue;
            }
            // Each attempt first closes the socket of the last failed one, or the one given at
            // construction.
            if (sock >= 0)
                close(sock);
            sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (sock < 0) {
                printf("Could not create socket");
                fflush(stdout);
                sleepInStatus(*self, Init, 1000);
                continue;
            }
            // One line for each attempt that fails.
            if (bind(sock, reinterpret_cast<sockaddr *>(&local), sizeof local) < 0) {
                perror("bind failed");
                sleepInStatus(*self, Init, 1000);
                continue;
            }
            puts("Socket created");
            fflush(stdout);
            Status expected = Init;
            // Only a status still at Init becomes Working, so an Exit set meanwhile stands.
            self->_status.compare_exchange_strong(expected, Working);
            continue;
        }
        if (status != Working) {
            usleep(useconds_t(self->_usec_sleep));
            continue;
        }
        pollfd p{sock, POLLIN, 0};
        // The bounded wait keeps the status checked; a timeout or an error just starts the next
        // pass.
        if (poll(&p, 1, REMOTE_WAIT_SLICE_MS) <= 0)
            continue;
        sockaddr_in sender{};
        socklen_t length = sizeof sender;
        const ssize_t n =
            recvfrom(sock, buffer, BUFFER_SIZE, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&sender), &length);
        if (n < 0)
            continue; // nothing to answer
        buffer[n] = '\0';
        // Printing stops at the first zero byte of the datagram.
        printf("Client : %s\n", buffer);
        // The reply goes to the address that recvfrom() filled in, even for an empty datagram.
        sendto(sock, reply, sizeof reply, MSG_CONFIRM, reinterpret_cast<sockaddr *>(&sender), length);
        puts("Hello message sent.");
        fflush(stdout);
    }
    return nullptr;
}
