/*
 * Runs the remote command server's loop on the thread that Manager starts. The loop reads the
 * status at the top of every pass and does one bounded step per pass. A single TCPServer lives on
 * this thread's stack for the whole run.
 */
#include "tcpthreadcommunication.h"

#include "protocoltcp.h"
#include "remotewait.h"
#include "tcpserver.h"
#include "vars.h"

#include <QDebug>
#include <unistd.h>

TCPThreadCommunication::TCPThreadCommunication(int port, int socket)
    : Manager(&TCPThreadCommunication::run, 10000), comPort(port), createdSocket(socket)
{
}

void *TCPThreadCommunication::run(void *arg)
{
    auto *self = static_cast<TCPThreadCommunication *>(arg);
    // The owner set both before start() created this thread.
    const int port = self->comPort;
    TCPServer server(port, self->createdSocket);
    // A reply waiting for the client is given up once the status leaves Working, for instance on
    // Exit.
    server.setKeepGoing([self] { return self->getStatus() == Working; });
    for (;;) {
        self->stampCycle();
        const Status status = self->getStatus();
        if (status == Exit) {
            server.clientClose();
            server.connClose();
            break;
        }
        if (status == Init) {
            if (!wifiConnect) {
                sleepInStatus(*self, Init, 1000);
                continue;
            }
            // Closes the socket given at construction, or the listener of an earlier Init, before
            // a new one opens.
            server.connClose();
            if (server.init() == 0) {
                Status expected = Init;
                // Moves to Working only if the status is still Init, so an Exit set meanwhile
                // stands.
                self->_status.compare_exchange_strong(expected, Working);
            } else {
                // Closes the socket that a failed bind left open before the retry.
                server.connClose();
                sleepInStatus(*self, Init, 1000);
            }
            continue;
        }
        if (status != Working) {
            usleep(useconds_t(self->_usec_sleep));
            continue;
        }
        if (!server.clientAllreadyConnect()) {
            server.waitIncomingConn(REMOTE_WAIT_SLICE_MS);
            continue;
        }
        const std::vector<unsigned char> request = server.getMessage(REMOTE_WAIT_SLICE_MS);
        if (request.empty())
            continue;
        qDebug() << "Recive MSG to port: " << port << "Return MSG lenght:" << int(request.size());
        const std::vector<unsigned char> reply = ProtocolTCP::InterpretCommand(request, port == 4444);
        if (!reply.empty())
            server.sendResponse(reply);
    }
    return nullptr;
}
