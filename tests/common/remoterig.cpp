/*
 * Builds, in one constructor, the state the command server reads at start-up: it lays out the
 * memory card's folders for the chosen Card case, mounts, creates the work folders and recipe
 * indexes, and sets up the glass list, serial number and wireless flag. It also hands the stores a
 * clock that reads the rig's atomic `now`. The destructor stops the server thread before tearing
 * down the lists it may still be using, and startServer() must run before server() or port() are
 * of use.
 */
#include "remoterig.h"

#include "glasselement.h"
#include "glasselementslist.h"
#include "recipeelementlist.h"
#include "remoteclient.h"
#include "startup.h"
#include "storeio.h"
#include "tcpthreadcommunication.h"
#include "vars.h"

#include <QElapsedTimer>
#include <QThread>
#include <sys/socket.h>

RemoteRig::RemoteRig(Card card)
{
    mmcMount = false;
    const char *const cardFolders[] = {"/recipes/milling", "/recipes/whipping", "/recipes/cutting", "/tutorials"};
    switch (card) {
    case Card::Fresh:
        testRoot.mkdir("/dev/mmcblk0p1");
        break;
    case Card::AlreadyMounted:
        testRoot.mkdir("/dev/mmcblk0p1");
        mountMemoryCard("/dev/mmcblk0p1");
        mmcMount = false; // that run ended
        break;
    case Card::FoldersInPlace:
        testRoot.mkdir("/dev/mmcblk0p1");
        for (const char *folder : cardFolders)
            testRoot.mkdir(QString("/mnt/mmc-memory") + folder);
        break;
    case Card::Missing:
        for (const char *folder : cardFolders)
            testRoot.mkdir(QString("/mnt/mmc-memory") + folder);
        break;
    }
    // Every case, including Missing, goes through the same mount path with whatever device is
    // found.
    mountMemoryCard(findCardDevice());
    createWorkFolders();
    initRecipeIndexes();
    glassList = new GlassElementsList();
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    setSerialNumber("FWYGXEZZBLP");
    // The store reads the clock through an atomic load because it may call from the server's
    // thread while the test changes the time.
    setStoreClock([this] { return now.load(); });
    wifiConnect = true;
}

RemoteRig::~RemoteRig()
{
    stopServer();
    resetStoreClock();
    for (RecipeElementList **list : {&recipesMillingList, &recipesCuttingList, &recipesWhippingList}) {
        delete *list;
        *list = nullptr;
    }
    delete glassList;
    glassList = nullptr;
    mmcMount = false;
}

bool RemoteRig::startServer()
{
    stopServer();
    serverPort = freeLocalPort(SOCK_STREAM);
    thread.reset(new TCPThreadCommunication(serverPort, -1));
    thread->start();
    QElapsedTimer t;
    t.start();
    // Polls every 10 ms for up to 10 s until the thread reports Working; a false result leaves the
    // thread running until stopServer().
    while (t.elapsed() < 10000) {
        if (thread->getStatus() == TCPThreadCommunication::Working)
            return true;
        QThread::msleep(10);
    }
    return false;
}

void RemoteRig::stopServer()
{
    thread.reset();
}
