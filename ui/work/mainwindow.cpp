/*
 * Runs the home screen and the 300 ms supervising tick of the machine. Taps on the three preset
 * tiles, the whip and cut tile, the settings tile and the cleaning tile open a screen on top
 * through openSubScreen. While a screen opened there is up, main_windows_on is false, and the
 * screen's destroyed() sets it back through deleteSubWindows. Each tick, checkErrorOccured runs
 * its steps in a fixed order: speed labels, time booking, first start, firmware, errors, link,
 * reminders, overlays, wifi, screen saver, scrolling texts, and then a remote start.
 * main_windows_on, linkLost and canStartRemoteRecipe decide which of the later steps may act.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "anomalyworking.h"
#include "cleaning.h"
#include "dialog.h"
#include "errormanager.h"
#include "filterchange.h"
#include "firmwareupdate.h"
#include "glasselement.h"
#include "glasselementslist.h"
#include "languagelist.h"
#include "linklost.h"
#include "mainline.h"
#include "manualhandling.h"
#include "protocolconversion.h"
#include "quickstart.h"
#include "quickstartliquid.h"
#include "remotestart.h"
#include "screensaver.h"
#include "selectfunction.h"
#include "settingsform.h"
#include "successdialog.h"
#include "targetroot.h"
#include "textfitter.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "waitresponsecmd.h"
#include "wificheck.h"
#include "workingtimer.h"
#include "worksettings.h"

#include <QDebug>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <ctime>
#include <mutex>

namespace {
// At 300 ms a tick, 400 ticks are 120 000 ms, so the machine time is booked every two minutes.
const int TICK_MS = 300;
const uint16_t TIME_BOOKING_TICKS = 400;

// Seconds since the epoch; the wifi check and screen saver deadlines are compared against it.
uint64_t now()
{
    return uint64_t(time(nullptr));
}

// The date of the filter reminder, from the machine's clock; when the clock
// cannot be read, from the system time (same conventions: month 0..11, year
// counted from 1900).
date reminderNow()
{
    date d{};
    if (readToRtc(&d.day, &d.month, &d.year, &d.hour, &d.minute))
        return d;
    const time_t t = time(nullptr);
    struct tm tm;
    // localtime_r already gives month 0..11 and years since 1900, the same conventions as the
    // clock, so no conversion is needed.
    localtime_r(&t, &tm);
    d.day = uint8_t(tm.tm_mday);
    d.month = uint8_t(tm.tm_mon);
    d.year = uint16_t(tm.tm_year);
    d.hour = uint8_t(tm.tm_hour);
    d.minute = uint8_t(tm.tm_min);
    return d;
}

// A tile title longer than eight characters scrolls, unless a smaller font shows
// it whole in its tile.
void scrollTitle(QLabel *title)
{
    // Labels added here rotate one character per tick in scrollTexts.
    if (!TextFitter::fitsSmaller(title))
        addRollingObject(title, 8);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    // Remote starts may open a screen until a tile takes the home screen.
    canStartRemoteRecipe = true;
    loadLanguage(settings->getLanguage());

    // The button, the label and the title of each tile lead to the same slot, so a tap anywhere on
    // a tile opens it.
    connect(ui->p1_button, &ClickableLabel::clicked, this, &MainWindow::p1_clicked);
    connect(ui->p1_label, &ClickableLabel::clicked, this, &MainWindow::p1_clicked);
    connect(ui->p1_title, &ClickableLabel::clicked, this, &MainWindow::p1_clicked);
    connect(ui->p2_button, &ClickableLabel::clicked, this, &MainWindow::p2_clicked);
    connect(ui->p2_label, &ClickableLabel::clicked, this, &MainWindow::p2_clicked);
    connect(ui->p2_title, &ClickableLabel::clicked, this, &MainWindow::p2_clicked);
    connect(ui->p3_button, &ClickableLabel::clicked, this, &MainWindow::p3_clicked);
    connect(ui->p3_label, &ClickableLabel::clicked, this, &MainWindow::p3_clicked);
    connect(ui->p3_title, &ClickableLabel::clicked, this, &MainWindow::p3_clicked);
    connect(ui->whip_cut_button, &ClickableLabel::clicked, this, &MainWindow::whip_cut_clicked);
    connect(ui->whip_title, &ClickableLabel::clicked, this, &MainWindow::whip_cut_clicked);
    connect(ui->cut_title, &ClickableLabel::clicked, this, &MainWindow::whip_cut_clicked);
    connect(ui->settings_button, &ClickableLabel::clicked, this, &MainWindow::settings_clicked);
    connect(ui->settings_title, &ClickableLabel::clicked, this, &MainWindow::settings_clicked);
    connect(ui->clean_button, &ClickableLabel::clicked, this, &MainWindow::clean_clicked);
    connect(ui->clean_title, &ClickableLabel::clicked, this, &MainWindow::clean_clicked);

    changeColor(ui->p_area);
    changeColor(ui->p1_button);
    changeColor(ui->p2_button);
    changeColor(ui->p3_button);
    changeColor(ui->clean_button);
    changeColor(ui->page_title);
    changeColor(ui->whip_cut_button);
    changeColor(ui->settings_button);

    setErrorTable();

    wifiCheck = new WifiCheck(this);
    // After each check, the next one is due deltaWifiCheck seconds later; the first one is due
    // five seconds after start-up.
    connect(wifiCheck, &WifiCheck::finished, this, [this] { wifiCheckTime = now() + deltaWifiCheck; });
    wifiCheckTime = now() + 5;
    // The ok icon shows whenever wifi is configured; the ko icon stays hidden until wifiIcon finds
    // no connection.
    ui->wifi_ok->setVisible(settings->isWifiSet());
    ui->wifi_ko->setVisible(false);

    workingTimer = new QTimer(this);
    connect(workingTimer, &QTimer::timeout, this, &MainWindow::checkErrorOccured);

    scrollTitle(ui->settings_title);
    scrollTitle(ui->clean_title);

    machineLife->startTimeMachine();
    updateSpeedLabels();
    // Start page 0 opens no preset; setting startSubWin now skips the automatic opening of page 1
    // to 3 in machineState.
    if (settings->startPage == 0)
        startSubWin = true;

    Dialog *splash = new Dialog(nullptr);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    // exec blocks until the splash closes, and the timer starts only afterwards, so no tick runs
    // under the splash.
    splash->exec();

    workingTimer->start(TICK_MS);
}

MainWindow::~MainWindow()
{
    // A remote record still active lives on in `actual`'s share.
    removeRollingObject(ui->settings_title);
    removeRollingObject(ui->clean_title);
    removeRollingObject(ui->whip_title);
    removeRollingObject(ui->cut_title);
    delete ui;
}

// Controller error texts in the language just loaded; the table keeps its
// limits and counters.
void MainWindow::setErrorTable()
{
    ErrorDescriptionTranslate();
    errorSystem->resetState();
    errorSystem->buildErrorTable();
}

// The labels are written only when a preset's cut speed changed (or after the
// form set its own texts again), so the supervising tick does no work for them
// while nothing changes.
void MainWindow::updateSpeedLabels()
{
    WorkSettings *presets[3] = {dodavadida_soft, dodavadida_medium, dodavadida_hard};
    QLabel *labels[3] = {ui->p1_label, ui->p2_label, ui->p3_label};
    for (int i = 0; i < 3; ++i) {
        // The low byte of milling step 0 indexes rpmSpeedTable; for example 0x0305 gives 5 and
        // rpmSpeedTable[5], while any byte above 19 shows "--rpm".
        const int cut = uint16_t(presets[i]->getMillingSteps(0)) & 0xFF;
        if (cut == shownCut[i])
            continue;
        shownCut[i] = cut;
        labels[i]->setText(cut <= 19 ? QString::number(rpmSpeedTable[cut]) + "rpm" : QStringLiteral("--rpm"));
    }
}

// ---- tiles ----

// The single place where the screens on top of the home window are built.
QWidget *MainWindow::createSubScreen(SubScreen screen)
{
    switch (screen) {
    case MillingQuickStart:
    case RemoteMilling:
        // Milling quick start and remote milling build the same screen.
        return new quickstart(nullptr, 80);
    case FunctionChooser:
        return new SelectFunction(nullptr);
    case RemoteCutting:
    case RemoteWhipping: {
        QuickStartLiquid *liquid = new QuickStartLiquid(nullptr);
        // Function 2 is cutting and 3 is whipping, the same numbers as the remote types handled in
        // startRemoteRecipe.
        liquid->setFunction(screen == RemoteCutting ? 2 : 3, false, true);
        return liquid;
    }
    case SettingsMenu:
        return new SettingsForm(nullptr);
    case CleaningMenu:
        return new Cleaning(nullptr);
    }
    // Only a value outside the cases listed reaches this line, and the caller then gets nullptr.
    return nullptr;
}

QWidget *MainWindow::openSubScreen(SubScreen screen)
{
    // The signal goes out before the screen is built, even when no screen follows.
    emit subScreenRequested(screen);
    QWidget *sub = createSubScreen(screen);
    if (!sub)
        return nullptr;
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // Because of WA_DeleteOnClose, closing the screen destroys it, and deleteSubWindows then gives
    // control back to the home window.
    connect(sub, &QObject::destroyed, this, &MainWindow::deleteSubWindows);
    return sub;
}

void MainWindow::openPreset(WorkSettings *preset, SubScreen screen)
{
    // Clearing main_windows_on stops the reminders while the preset screen is up, and remote
    // starts are blocked until it is destroyed.
    main_windows_on = false;
    errorSystem->displayErrorSignal();
    canStartRemoteRecipe = false;
    actual = preset;
    actual->Load("");
    QWidget *sub = openSubScreen(screen);
    if (screen == MillingQuickStart)
        w = sub;
    if (!sub)
        deleteSubWindows(); // nothing on top: the home window stays in charge
}

void MainWindow::p1_clicked()
{
    openPreset(dodavadida_soft, MillingQuickStart);
}

void MainWindow::p2_clicked()
{
    openPreset(dodavadida_medium, MillingQuickStart);
}

void MainWindow::p3_clicked()
{
    openPreset(dodavadida_hard, MillingQuickStart);
}

void MainWindow::whip_cut_clicked()
{
    // The function chooser starts with whipping_soft as the active record.
    openPreset(whipping_soft, FunctionChooser);
}

void MainWindow::settings_clicked()
{
    main_windows_on = false;
    // Unlike the presets, settings and cleaning leave actual and canStartRemoteRecipe as they are.
    if (!openSubScreen(SettingsMenu))
        main_windows_on = true;
}

void MainWindow::clean_clicked()
{
    main_windows_on = false;
    if (!openSubScreen(CleaningMenu))
        main_windows_on = true;
}

void MainWindow::deleteSubWindows()
{
    main_windows_on = true;
    canStartRemoteRecipe = true;
}

void MainWindow::startRemoteRecipe()
{
    // A record is let go one tick after it stopped being the active one, so a
    // screen that took `actual` just before the switch is done with it.
    retiredRemoteRecord.reset();
    if (remoteRecord && actual.get() != remoteRecord.get())
        retiredRemoteRecord = std::move(remoteRecord);

    if (!canStartRemoteRecipe || !startFromTcp)
        return;
    // The flag is cleared before the offer is taken, so one offer opens at most one screen.
    startFromTcp = false;
    RemoteStart::Offer offer = RemoteStart::take();
    // The offer carries its own type; a start set up without a record (none
    // of the remote commands does that) opens on the record already active.
    const uint8_t type = offer.record ? offer.type : uint8_t(tcpRecipeType);
    if (offer.record) {
        // The glass is copied under the glass store mutex; an offer without glass clears the
        // selected glass.
        if (offer.glass) {
            std::lock_guard<std::recursive_mutex> lock(GlassElementsList::storeMutex());
            *actualSelectedGlass = *offer.glass;
        } else {
            actualSelectedGlass->reset();
        }
        // The previous remote record is retired and freed on the next tick, and the new one
        // becomes actual.
        if (remoteRecord)
            retiredRemoteRecord = std::move(remoteRecord);
        remoteRecord = std::shared_ptr<WorkSettings>(std::move(offer.record));
        actual.set(remoteRecord);
    }
    if (screenSaver && screenSaver->isVisible()) {
        // A remote start counts as user activity: the screen saver deadline moves forward by its
        // timeout.
        lastUserEventOccurred = now() + settings->getScreenSaverTime();
        screenSaver->hide();
    }
    SubScreen screen;
    bool known = true;
    // Types 1, 2 and 3 open milling, cutting and whipping. Any other type opens nothing, yet the
    // type and the name are still cleared below, so that offer is dropped.
    switch (type) {
    case 1:
        screen = RemoteMilling;
        break;
    case 2:
        screen = RemoteCutting;
        break;
    case 3:
        screen = RemoteWhipping;
        break;
    default:
        known = false;
        break;
    }
    if (known) {
        // A second remote start waits until this screen is destroyed, unless the screen could not
        // be opened.
        canStartRemoteRecipe = false;
        if (!openSubScreen(screen))
            canStartRemoteRecipe = true;
    }
    tcpRecipeType = 0;
    setTcpRecipeName("");
}

void MainWindow::waitResponseCmdEnd()
{
    // Runs when the firmware wait overlay is destroyed. A negative start value means the update
    // never began; otherwise a non-negative end value means success.
    if (startUpdateFirmware < 0) {
        DisplayError(tr("Firmware upgrade not started."), "", false, true, false);
    } else if (endUpdateFirmware >= 0) {
        SuccessDialog *ok = new SuccessDialog(nullptr);
        ok->setAttribute(Qt::WA_DeleteOnClose);
        ok->show();
    } else {
        DisplayError(tr("Firmware upgrade not ended correctly."), "", false, true, false);
    }
}

void MainWindow::filterWinClose()
{
    // A changed filter resets and saves the filter time; a postponed one stores a new reminder
    // stamp.
    if (changefilter) {
        qDebug() << "mainWindows : filtro cambiato da FilterWindows";
        machineLife->resetFilterTime();
        machineLife->save();
    } else {
        qDebug() << "mainWindows : filtro Ricorda!! da FilterWindows";
        write_warning_reminder(reminderNow(), WRNG_FILTRO);
    }
    main_windows_on = true;
}

// ---- language ----

void MainWindow::loadLanguage(const QString &name)
{
    // The tick calls this with the stored language every time, so only a real change reloads the
    // translations.
    if (name == m_currLang)
        return;
    m_currLang = name;
    transLanguage->LoadLanguage(name);
    // The overlays re-translate themselves on the language change; the wait
    // overlay then shows its own text again, so ours is put back afterwards.
    QMetaObject::invokeMethod(this, &MainWindow::retranslateOverlays, Qt::QueuedConnection);
}

void MainWindow::retranslateOverlays()
{
    if (waitResetPerform)
        waitResetPerform->setDisplayText(tr("Wait Reset."));
}

void MainWindow::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange) {
        // Rolling stops before retranslateUi puts in new texts; each title is re-added only after
        // its font is set, so the fit test uses the new font and text.
        removeRollingObject(ui->settings_title);
        removeRollingObject(ui->clean_title);
        removeRollingObject(ui->cut_title);
        removeRollingObject(ui->whip_title);
        ui->retranslateUi(this);
        // Sizes: 34 for preset titles, 12 for speed labels, 13 for the other titles.
        QFont f = transLanguage->fontToApp;
        f.setBold(true);
        f.setPointSize(34);
        ui->p1_title->setFont(f);
        ui->p2_title->setFont(f);
        ui->p3_title->setFont(f);
        f.setPointSize(12);
        ui->p1_label->setFont(f);
        ui->p2_label->setFont(f);
        ui->p3_label->setFont(f);
        f.setPointSize(13);
        ui->whip_title->setFont(f);
        ui->cut_title->setFont(f);
        ui->clean_title->setFont(f);
        ui->settings_title->setFont(f);
        ui->page_title->setFont(f);
        scrollTitle(ui->settings_title);
        scrollTitle(ui->clean_title);
        scrollTitle(ui->whip_title);
        scrollTitle(ui->cut_title);
        // -1 matches no cut value, so all three labels are written again.
        shownCut[0] = shownCut[1] = shownCut[2] = -1; // the form wrote its own texts
        updateSpeedLabels();
    }
    QMainWindow::changeEvent(e);
}

// ---- supervising tick ----

void MainWindow::checkErrorOccured()
{
    updateSpeedLabels();

    // Counts down the ticks; at zero it restarts from 400, and stopping and restarting the time
    // machine books the elapsed time.
    if (--timeUpdateIdx == 0) {
        timeUpdateIdx = TIME_BOOKING_TICKS;
        machineLife->stopTimeMachine();
        machineLife->startTimeMachine();
    }

    // Supervision is skipped only on the tick that runs the first-start dialogs; scrolling and
    // remote starts run on every tick.
    if (!firstStart()) {
        loadLanguage(settings->getLanguage());
        firmwareTrigger();
        const bool fatal = errorSystem->displayError();
        checkLink();
        reminders();
        // While a fatal error is shown or a firmware update runs, overlays and wifi are left
        // alone, but the screen saver is still checked.
        if (!fatal && !fwUpdateStarted) {
            machineState();
            wifiCheckDue();
            wifiIcon();
        }
        screenSaverDue();
    }

    scrollTexts();
    startRemoteRecipe();
}

// No user settings yet: the operator picks the language, then the mains frequency.
bool MainWindow::firstStart()
{
    if (settings->isFileFound()) {
        // The flag is cleared whenever the settings file exists, so losing the file later asks
        // again.
        firstStartTried = false; // a factory reset later in the run asks again
        return false;
    }
    if (firstStartTried)
        return false;
    // The flag is set before the modal chooser, because timer ticks keep arriving in its event
    // loop and would otherwise open a second chooser.
    firstStartTried = true;
    LanguageList *chooser = new LanguageList(nullptr, true);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->exec();
    if (!settings->isFileFound())
        DisplayError(tr("The user settings could not be saved."), "", false, true, false);
    mainline *mains = new mainline(nullptr);
    mains->setAttribute(Qt::WA_DeleteOnClose);
    mains->show();
    mains->activateWindow();
    mains->raise();
    return true;
}

void MainWindow::firmwareTrigger()
{
    // A forced update waits until the machine is ready; a missing-firmware request needs a USB
    // memory.
    const bool forced = forceFwUpdate && machineReady;
    if (!forced && !fwNotFound) {
        // Once nothing is pending, the next missing USB memory is reported again.
        usbMissingShown = false;
        return;
    }
    if (!forceFwUpdate && !usbMount) {
        if (!usbMissingShown) {
            usbMissingShown = true;
            DisplayError(tr("Usb memory not installed."), "", false, true, false);
        }
        return;
    }
    usbMissingShown = false;
    fwNotFound = false;

    QString image;
    if (forceFwUpdate) {
        image = QStringLiteral("/home/root/vorn_fw");
        forceFwUpdateSend = true;
    } else {
        image = FirmwareUpdate::stickImagePath();
    }
    // Both requests are cleared before the file test, so a missing file is reported once and not
    // retried each tick.
    forceFwUpdate = false;
    if (image.isEmpty() || !isRegularStoreFile(image)) {
        DisplayError(tr("Firmware file not found."), "", false, true, false);
        return;
    }

    // Progress maximum: the records the link thread sends.
    const int records = int(FirmwareUpdate::loadImage(image).records.size());

    // Other overlays are hidden so the progress overlay is the only one up.
    hideOverlays();
    WaitResponseCmd *wait = new WaitResponseCmd(nullptr, true);
    wait->setProgressMinMax(0, records);
    // The wait state and the update command are set in one hold of the queue lock.
    pthread_mutex_lock(&serialFifoMutex);
    waitStateVar(CMD_FIRMWARE_UPDATE);
    serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_FIRMWARE_UPDATE));
    pthread_mutex_unlock(&serialFifoMutex);
    // Keeps machineState, the wifi check and the wifi icon off while the update runs.
    fwUpdateStarted = true;
    wait->setAttribute(Qt::WA_DeleteOnClose);
    wait->show();
    connect(wait, &QObject::destroyed, this, &MainWindow::waitResponseCmdEnd);
}

void MainWindow::checkLink()
{
    // The message appears once per loss. Counts from 1 to 5 keep the previous state; for example,
    // with 6 missed polls the link is lost, and it is cleared only when the count is back at 0.
    if (linkIsLost()) {
        if (!displayError && !comunicationErrorDisplayed)
            showLinkLostMessage(metaObject()->className());
        linkLost = true;
    } else if (serialComunicationError == 0) {
        // A status reply came in: this loss is over, a later one has its message.
        linkLost = false;
        comunicationErrorDisplayed = false;
    }
}

void MainWindow::reminders()
{
    // Reminders wait for a ready machine, the home screen in charge and a working link.
    if (!machineReady || !main_windows_on || linkLost)
        return;
    // The revision check runs once and the flag is cleared whatever the outcome.
    if (viewNeedRevision) {
        if (machineLife->needRevision())
            DisplayError(tr("MANUTENZIONE PROGRAMMA.\nCONTATTARE L'ASSISTENZA."), "", true, true, false);
        viewNeedRevision = false;
    }
    // Once filterNotifciation is set, this check does not repeat on later ticks.
    if (!filterNotifciation && machineLife->checkFilterChange()) {
        const date today = reminderNow();
        const date oneMinute{0, 0, 0, 0, 1};
        // The stored filter reminder stamp is tested against now with a one-minute span.
        if (check_warning_remainder(today, WRNG_FILTRO, oneMinute)) {
            main_windows_on = false;
            const bool change =
                DisplayDialogMsg(tr("Cambiare filtro aspirazione aria"), 0, false, tr("Ricorda"), tr("OK"), "");
            // A false answer stores the reminder and gives the home screen back; otherwise the
            // filter change screen opens and filterWinClose runs when it is destroyed.
            if (!change) {
                write_warning_reminder(today, WRNG_FILTRO);
                main_windows_on = true;
            } else {
                FilterChange *filter = new FilterChange(nullptr, false);
                filter->setAttribute(Qt::WA_DeleteOnClose);
                filter->show();
                connect(filter, &QObject::destroyed, this, &MainWindow::filterWinClose);
            }
        }
        filterNotifciation = true;
    }
}

// The two overlays and the screen saver are built the first time they are to
// be shown, so their pictures are decoded only then. An overlay that closed
// itself (both delete themselves on close) is not built again.
WaitResponseCmd *MainWindow::waitResetOverlay()
{
    if (!waitResetBuilt) {
        waitResetBuilt = true;
        waitResetPerform = new WaitResponseCmd(nullptr, false);
        waitResetPerform->setAttribute(Qt::WA_DeleteOnClose);
        waitResetPerform->setDisplayText(tr("Wait Reset."));
    }
    return waitResetPerform;
}

ManualHandling *MainWindow::manualOverlay()
{
    if (!manualBuilt) {
        manualBuilt = true;
        manualMouve = new ManualHandling(nullptr);
        manualMouve->setAttribute(Qt::WA_DeleteOnClose);
    }
    return manualMouve;
}

ScreenSaver *MainWindow::screenSaverWindow()
{
    if (!screenSaver)
        screenSaver = new ScreenSaver(nullptr);
    return screenSaver;
}

void MainWindow::hideOverlays()
{
    // The wait overlay gives its screen-saver hold back as it hides.
    if (waitResetPerform && waitResetPerform->isVisible())
        waitResetPerform->hide();
    if (manualMouve && manualMouve->isVisible())
        manualMouve->hide();
}

void MainWindow::machineState()
{
    // When the link is lost, both overlays are taken down and nothing else is decided.
    if (linkLost) {
        hideOverlays();
        return;
    }
    if (!machineReady) {
        // When the machine is not ready and no glass is present, the manual handling overlay
        // shows; when glass is present, the wait reset overlay shows. Each hides the other.
        if (!glassPresence) {
            ManualHandling *manual = manualOverlay();
            if (manual && !manual->isVisible()) {
                if (waitResetPerform)
                    waitResetPerform->hide();
                manual->show();
                manual->raise();
            }
        } else {
            WaitResponseCmd *wait = waitResetOverlay();
            if (wait && !wait->isVisible()) {
                wait->show();
                wait->raise();
                if (manualMouve)
                    manualMouve->hide();
            }
        }
        return;
    }

    hideOverlays();
    // The anomaly check runs once when the machine is ready, and only if a job was running.
    if (working && anomalyWorkingCheck) {
        AnomalyWorking *anomaly = new AnomalyWorking(nullptr);
        anomaly->setAttribute(Qt::WA_DeleteOnClose);
        anomaly->exec();
    }
    anomalyWorkingCheck = false;

    if (getFwVersion().empty()) {
        // The "----" value marks the request as sent, so the version is requested once.
        setFwVersion("----");
        pthread_mutex_lock(&serialFifoMutex);
        serialFifo.push_back(ProtocolConversion::BuildCommand(CMD_GET_FW_VERSION));
        pthread_mutex_unlock(&serialFifoMutex);
    }

    // The start page preset is opened once, on the first ready tick.
    if (!startSubWin) {
        switch (settings->startPage) {
        case 1:
            p1_clicked();
            break;
        case 2:
            p2_clicked();
            break;
        case 3:
            p3_clicked();
            break;
        default:
            break;
        }
        startSubWin = true;
    }
}

void MainWindow::wifiCheckDue()
{
    // A check is due once its deadline has passed and no check is running; the deadline also moves
    // forward here, so a slow check is not started twice.
    if (wifiCheckTime >= now() || !enableScreenSaver || wifiCheck->isRunning())
        return;
    wifiCheckTime = now() + deltaWifiCheck;
    wifiCheck->start(settings->isWifiSet() ? settings->getWifiEssid() : QString());
}

void MainWindow::wifiIcon()
{
    if (!settings->isWifiSet() || (screenSaver && screenSaver->isVisible()) || !enableScreenSaver)
        return;
    // wifiNotConnectedSend latches the disconnected state: the message shows once per
    // disconnection, and a reconnection swaps the icons back and clears the latch.
    if (wifiConnect) {
        if (wifiNotConnectedSend) {
            ui->wifi_ko->hide();
            ui->wifi_ok->show();
            wifiNotConnectedSend = false;
        }
        return;
    }
    if (wifiNotConnectedSend)
        return;
    wifiNotConnectedSend = true;
    // With a dongle present the ko icon shows; without one both icons are hidden and the operator
    // is asked to insert it.
    if (usbWifiDongleMounted) {
        ui->wifi_ok->hide();
        ui->wifi_ko->show();
        DisplayError(tr("Il sistema non riesce a connettersi provare a riavviare la macchina."), "", false, true,
                     false);
    } else {
        ui->wifi_ok->hide();
        ui->wifi_ko->hide();
        DisplayError(tr("Verificare che l'adattatore wifi sia inserito.") + "\n" +
                         tr("Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina"),
                     "", false, true, false);
    }
}

void MainWindow::screenSaverDue()
{
    // The saver shows once now passes lastUserEventOccurred, if the user and the global flags
    // allow it.
    if (!settings->isScreenSaverEnabled() || !enableScreenSaver || now() <= lastUserEventOccurred)
        return;
    ScreenSaver *saver = screenSaverWindow();
    if (!saver->isVisible()) {
        saver->show();
        saver->raise();
    }
}

void MainWindow::scrollTexts()
{
    // The rolling lists are shared, so they are read under their mutex.
    pthread_mutex_lock(&rollingObjectMutex);
    for (QLabel *label : listRollingObject) {
        const QString t = label->text();
        if (!t.isEmpty())
            label->setText(t.mid(1) + t.at(0));
    }
    for (QPushButton *button : listRollingObjectButton) {
        const QString t = button->text();
        if (!t.isEmpty())
            button->setText(t.mid(1) + t.at(0));
    }
    pthread_mutex_unlock(&rollingObjectMutex);
}
