/*
 * A dialog lists the wireless networks found by a periodic iwlist scan, four rows to a page, and
 * lets the operator join one with a key typed on the display keyboard. Each scan's text is parsed
 * into three parallel lists (wifiESSID, encryption_type, signal_level), sorted by level; idxList
 * is the first entry shown. Joining writes the configuration and restarts the interface through
 * WlanRestart. If the link comes up, the network is saved in settings; on failure the stored
 * network is put back. The attempt state (NoAttempt, Connecting, Restoring) blocks every button
 * and new scans until the restart reports.
 */
#include "wifimanager.h"
#include "ui_wifimanager.h"

#include "displaykeyboard.h"
#include "toolprocess.h"
#include "translator.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"
#include "wlanrestart.h"

#include <QDebug>
#include <QEvent>
#include <QRegularExpression>
#include <QTimer>
#include <ctime>

namespace
{
const QString kWhite = QStringLiteral("background-color: rgb(255, 255, 255);");
const QString kGreen = QStringLiteral("background-color: rgb(88, 186, 72);");
// Rows per page of the list.
const int kRows = 4;
// The first scan comes almost at once; findActiveWirelesses() then switches the timer to
// kScanPeriodMs.
const int kFirstScanMs = 100;
const int kScanPeriodMs = 30000;
const int kRollingLimit = 25;
// Minimum key lengths for WPA2 and WEP, checked before any configuration is written.
const int kWpa2MinKey = 8;
const int kWepMinKey = 13;
} // namespace

WiFiManager::WiFiManager(QWidget *parent)
    : QDialog(parent), ui(new Ui::WiFiManager), findTimer(new QTimer(this)), scan(new ToolProcess(this)),
      restart(new WlanRestart(this))
{
    ui->setupUi(this);
    connect(scan, &ToolProcess::finished, this, &WiFiManager::scanFinished);
    // Queued, so that the messages of the attempt's end run outside the tool's signal.
    connect(restart, &WlanRestart::finished, this, &WiFiManager::restartFinished, Qt::QueuedConnection);

    // The lists are still empty here, so all four rows start hidden until the first scan.
    populateList();

    connect(findTimer, &QTimer::timeout, this, &WiFiManager::findActiveWirelesses);
    findTimer->start(kFirstScanMs);

    // The three panels are laid out below the screen; bring them onto it, hidden.
    for (QWidget *dimmer : {static_cast<QWidget *>(ui->label_26), static_cast<QWidget *>(ui->label_27),
                            static_cast<QWidget *>(ui->label_28)}) {
        dimmer->setGeometry(0, 0, 480, 272);
        // Raised before the panels, which are raised after them, so each panel stays above its
        // dimmer.
        dimmer->raise();
        dimmer->hide();
    }
    // Each panel lies one more screen height (272) lower, hence offsets of 272, 544 and 816.
    ui->groupBox->move(ui->groupBox->x(), ui->groupBox->y() - 272);
    ui->groupBox_2->move(ui->groupBox_2->x(), ui->groupBox_2->y() - 544);
    ui->groupBox_3->move(ui->groupBox_3->x(), ui->groupBox_3->y() - 816);
    for (QWidget *box : {ui->groupBox, ui->groupBox_2, ui->groupBox_3}) {
        box->raise();
        box->hide();
    }
    // label_27, behind the wait panel, is not connected, so the wait panel cannot be clicked away.
    connect(ui->label_26, &ClickableLabel::clicked, this, &WiFiManager::settingvaluehide_clicked);
    connect(ui->label_28, &ClickableLabel::clicked, this, &WiFiManager::settingvaluehide_clicked);

    // The screen saver may not cover this screen, and the home window's own Wi-Fi
    // check waits while it is open.
    holdScreenSaver();

    for (QWidget *w : findChildren<QWidget *>())
        if (w != ui->groupBox && w != ui->groupBox_2 && w != ui->groupBox_3)
            changeColor(w);
    changeFont();
}

WiFiManager::~WiFiManager()
{
    for (ClickableLabel *row : {ui->step_1, ui->step_2, ui->step_3, ui->step_4})
        removeRollingObject(row);
    lastUserEventOccurred = static_cast<uint64_t>(time(nullptr)) + settings->getScreenSaverTime();
    releaseScreenSaver();
    delete ui;
}

// The same limit serves the scan and each interface restart.
void WiFiManager::setToolLimit(int ms)
{
    scan->setLimit(ms);
    restart->setLimit(ms);
}

void WiFiManager::changeFont()
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label, ui->label_2, ui->label_4, ui->step_1, ui->step_2,
                                                       ui->step_3, ui->step_4}) {
        // Each label takes the language's application font but keeps its own size and weight.
        QFont f = transLanguage->fontToApp;
        f.setPointSize(w->font().pointSize());
        f.setBold(w->font().bold());
        w->setFont(f);
    }
}

void WiFiManager::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        qDebug() << "  <<< WiFiManager CHANGE EVENT >>> ";
        ui->retranslateUi(this);
        // The format goes back to AutoText after retranslation; the information panel sets
        // PlainText again each time it fills label_5.
        ui->label_5->setTextFormat(Qt::AutoText);
        changeFont();
    }
    QDialog::changeEvent(event);
}

// ---------------------------------------------------------------- the list

std::vector<WiFiManager::Network> WiFiManager::parseScan(const QString &output)
{
    std::vector<Network> cells;
    bool encryption_key = false; // the current cell's key is on
    bool wpa = false;            // and it announced WPA or WPA2
    // Sets 0 for an open cell, 2 when the key is on and an IE line names WPA, and 1 otherwise. It
    // is applied at the next "Cell " line or after the last line, so every line of the cell
    // counts.
    auto closeCell = [&] {
        if (!cells.empty())
            cells.back().security = !encryption_key ? 0 : wpa ? 2 : 1;
    };
    // Lines before the first "Cell " line belong to no cell and are skipped.
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1String("Cell "))) {
            closeCell();
            cells.emplace_back();
            encryption_key = wpa = false;
            continue;
        }
        if (cells.empty())
            continue;
        Network &cell = cells.back();
        if (text.startsWith(QLatin1String("ESSID:\""))) {
            // The name is everything between the quotes, spaces and all.
            const int end = text.lastIndexOf(QLatin1Char('"'));
            // Example: ESSID:"ab cd" has end 12, giving mid(7, 5) = "ab cd". ESSID:"" has end 7
            // and gives an empty name. With no closing quote, end is 6 and the rest of the line is
            // taken.
            cell.essid = end > 6 ? text.mid(7, end - 7) : text.mid(7);
        } else if (text.startsWith(QLatin1String("Encryption key:"))) {
            // "Encryption key:" is 15 characters long; "Encryption key:on" gives true and "off"
            // gives false.
            encryption_key = text.mid(15).trimmed().startsWith(QLatin1String("on"));
        } else if (text.startsWith(QLatin1String("IE:")) && text.contains(QLatin1String("WPA"))) {
            wpa = true;
        }
        // Searched anywhere in the untrimmed line, not only at its start.
        const int at = line.indexOf(QLatin1String("Signal level="));
        if (at >= 0) {
            const QString rest = line.mid(at + 13);
            const int blank = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
            bool number = false;
            const int dbm = (blank < 0 ? rest : rest.left(blank)).toInt(&number, 10);
            // Example: "Signal level=-60 dBm" takes "-60", below -45, so level 3. A value of "-40"
            // gives 4, and "70/100" is not a number and gives 0.
            cell.level = !number ? 0 : dbm < -45 ? 3 : 4;
        }
    }
    closeCell();
    return cells;
}

QString WiFiManager::levelWord(uint8_t level)
{
    switch (level) {
    case 0:
        return tr("NOT USABLE");
    case 1:
        return tr("INSUFFICIENT");
    case 2:
        return tr("SUFFICIENT");
    case 3:
        return tr("GOOD");
    case 4:
        return tr("EXCELLENT");
    default:
        return QString();
    }
}

void WiFiManager::findActiveWirelesses()
{
    // The first call turns the 100 ms start into the 30 s period. A call during an attempt or a
    // running scan does nothing, so scans never overlap.
    findTimer->setInterval(kScanPeriodMs);
    if (attempt != NoAttempt || scan->isRunning())
        return;
    scan->start(QStringLiteral("iwlist"), {QStringLiteral("wlan0"), QStringLiteral("scanning")});
}

void WiFiManager::scanFinished(const QString &output)
{
    // Rebuilt whole from each scan, so networks no longer heard drop out.
    wifiESSID.clear();
    encryption_type.clear();
    signal_level.clear();
    for (const Network &n : parseScan(output)) {
        wifiESSID << n.essid;
        encryption_type.push_back(n.security);
        signal_level.push_back(n.level);
    }
    reorderList();
    // A shorter list than before must not leave the page past its end.
    idxList = qMax(0, qMin(idxList, wifiESSID.size() - kRows));
    populateList();
}

void WiFiManager::reorderList()
{
    QStringList names;
    std::vector<uint8_t> types, levels;
    // A stable grouping by level, strongest first, that moves the three lists together. Entries
    // keep their scan order within a level, so levels 3, 4, 3 become 4, 3, 3.
    for (int level = 4; level >= 0; --level)
        for (int i = 0; i < wifiESSID.size(); ++i)
            if (signal_level[size_t(i)] == level) {
                names << wifiESSID[i];
                types.push_back(encryption_type[size_t(i)]);
                levels.push_back(signal_level[size_t(i)]);
            }
    wifiESSID = names;
    encryption_type = types;
    signal_level = levels;
}

void WiFiManager::populateList()
{
    ClickableLabel *rows[kRows] = {ui->step_1, ui->step_2, ui->step_3, ui->step_4};
    for (ClickableLabel *row : rows) {
        // Each shown row is connected again below, so old connections are dropped first; otherwise
        // one click would call the handler twice.
        disconnect(row, &ClickableLabel::clicked, nullptr, nullptr);
        removeRollingObject(row);
        row->clear();
        // Every row goes back to white before the stored network's row turns green again.
        changeColorTo(row, kGreen, kWhite);
        row->hide();
    }
    const bool stored = settings->isWifiSet();
    // Shows up to kRows names from idxList; rows past the end of the list stay hidden and
    // unconnected.
    for (int i = idxList, k = 0; i < wifiESSID.size() && k < kRows; ++i, ++k) {
        ClickableLabel *row = rows[k];
        row->show();
        row->setText(wifiESSID[i]);
        if (stored && settings->checkWifiEssid(wifiESSID[i]))
            changeColorTo(row, kWhite, kGreen);
        connect(row, &ClickableLabel::clicked, this, &WiFiManager::settingvalueshow_clicked);
    }
    for (ClickableLabel *row : rows)
        addRollingObject(row, kRollingLimit);
}

void WiFiManager::on_pushButton_3_clicked()
{
    if (attempt != NoAttempt || idxList <= 0)
        return;
    --idxList;
    populateList();
}

void WiFiManager::on_pushButton_2_clicked()
{
    // Stops when the last row shows the last name: with 6 names, idxList goes no further than 2.
    if (attempt != NoAttempt || idxList >= wifiESSID.size() - kRows)
        return;
    ++idxList;
    populateList();
}

void WiFiManager::on_pushButton_4_clicked()
{
    if (attempt != NoAttempt)
        return;
    close();
}

// ---------------------------------------------------------------- password panel

void WiFiManager::settingvalueshow_clicked()
{
    if (attempt != NoAttempt || !sender())
        return;
    const QString name = sender()->objectName();
    int k = -1;
    // The clicked row is found from its object name, step_1 to step_4, giving 0 to 3.
    for (int r = 0; r < kRows; ++r)
        if (name.startsWith(QStringLiteral("step_%1").arg(r + 1), Qt::CaseInsensitive))
            k = r;
    if (k < 0 || idxList + k >= wifiESSID.size())
        return;
    // No scan while the operator works in the panel: the picked entry stays put.
    findTimer->stop();
    scan->cancel();
    // An index into the whole list, not the page. It keeps pointing at the same entry because
    // scanning stays stopped until leavePasswordPanel().
    wifiSelectedIdx = idxList + k;
    const QString essid = wifiESSID[wifiSelectedIdx];

    ui->label_26->show();
    ui->groupBox->show();
    if (encryption_type[size_t(wifiSelectedIdx)] != 0) {
        ui->label_2->setText(tr("INSERISCI LA PASSWORD\nDELLA CONNESSIONE WIFI: "));
        ui->wifikey->show();
        if (settings->isWifiSet() && settings->checkWifiEssid(essid))
            ui->wifikey->setText(QStringLiteral("*********"));
    } else {
        ui->label_2->setText(tr("CONNESSIONE WIFI APERTA: "));
        ui->wifikey->hide();
    }
    ui->label_3->setText(essid);
}

void WiFiManager::on_wifikey_clicked()
{
    if (attempt != NoAttempt)
        return;
    // The keyboard opens with the key typed so far, and only that many stars are shown.
    inserted_wifikey = QString::fromStdString(openDisplayKey(inserted_wifikey));
    ui->wifikey->setText(QString(inserted_wifikey.size(), QLatin1Char('*')));
}

void WiFiManager::on_settingvaluehide_clicked()
{
    if (attempt != NoAttempt)
        return;
    leavePasswordPanel();
}

void WiFiManager::leavePasswordPanel()
{
    // Clears the typed key, scans at once, then every kScanPeriodMs.
    ui->wifikey->clear();
    ui->label_26->hide();
    ui->groupBox->hide();
    inserted_wifikey.clear();
    findActiveWirelesses();
    findTimer->start(kScanPeriodMs);
}

// Hides the password and information panels together with their dimmers.
void WiFiManager::settingvaluehide_clicked()
{
    if (attempt != NoAttempt)
        return;
    ui->label_26->hide();
    ui->groupBox->hide();
    ui->label_28->hide();
    ui->groupBox_3->hide();
}

void WiFiManager::showWaitPanel(bool on)
{
    ui->label_27->setVisible(on);
    ui->groupBox_2->setVisible(on);
}

// ---------------------------------------------------------------- connecting

void WiFiManager::on_pushButton_5_clicked()
{
    // A selection that lies beyond the current list is refused.
    if (attempt != NoAttempt || wifiSelectedIdx >= wifiESSID.size())
        return;
    attemptEssid = wifiESSID[wifiSelectedIdx];
    attemptType = encryption_type[size_t(wifiSelectedIdx)];
    attemptKey = inserted_wifikey;
    // The stored network, confirmed without typing, keeps its stored key.
    if (attemptKey.isEmpty() && attemptType != 0 && settings->isWifiSet() && settings->checkWifiEssid(attemptEssid))
        attemptKey = settings->getWifiKey();
    qDebug() << "WIFI: connessione a" << attemptEssid << "tipo" << attemptType;

    // From here every button and any new scan are refused until endAttempt().
    attempt = Connecting;
    showWaitPanel(true);
    ui->label_26->hide();
    ui->groupBox->hide();

    // Checked before any file is written, so a short key ends the attempt with nothing to put
    // back: a WPA2 key of 7 characters is refused, as is a WEP key of 12.
    if (attemptType == 2 && attemptKey.size() < kWpa2MinKey) {
        DisplayError(tr("La password deve avere una lunghezza maggiore di 7 caratteri"), QString(), false, true, false);
        endAttempt();
        return;
    }
    if (attemptType == 1 && attemptKey.size() < kWepMinKey) {
        DisplayError(tr("La password deve avere una lunghezza maggiore di 12 caratteri"), QString(), false, true,
                     false);
        endAttempt();
        return;
    }
    // The configuration file may already be touched, so the stored network is put back.
    if (!settings->createWifiConfig(attemptEssid, attemptKey, attemptType)) {
        DisplayError(tr("Il sistema non riesce a connettersi provare a riavviare la macchina e riprovare."), QString(),
                     false, true, false);
        restorePrevious();
        return;
    }
    // The outcome arrives later, in restartFinished().
    restart->start(attemptEssid);
}

void WiFiManager::restartFinished()
{
    // The restart started by restorePrevious() ends the attempt, whatever its result.
    if (attempt == Restoring) {
        endAttempt();
        return;
    }
    // A report that comes while no attempt runs is ignored.
    if (attempt != Connecting)
        return;
    if (!restart->adapterFound()) {
        DisplayError(tr("Verificare la presenza dell'adattatore WiFi"), QString(), false, true, false);
        restorePrevious();
        return;
    }
    if (!restart->linked()) {
        DisplayError(tr("Connessione non riuscita verificare le password e riprovare."), QString(), false, true, false);
        restorePrevious();
        return;
    }
    // Stored before the message says so.
    const QString previousEssid = settings->getWifiEssid();
    const QString previousKey = settings->getWifiKey();
    const uint8_t previousType = settings->getWifiAutentication();
    // Memory changes only after the link is up, and the old values are kept to undo a failed save.
    settings->setWifiEssid(attemptEssid);
    settings->setWifiKey(attemptKey);
    settings->setWifiAutentication(attemptType);
    if (!settings->save()) {
        // Joined, but not stored: a failed attempt. The stored network comes
        // back in memory and in the configuration file, as it is on the disk.
        settings->setWifiEssid(previousEssid);
        settings->setWifiKey(previousKey);
        settings->setWifiAutentication(previousType);
        showSettingsNotSaved();
        restorePrevious();
        return;
    }
    DisplayDialogMsg(tr("Connessione eseguita con successo, le impostazioni sono state salvate per eseguire la "
                        "connesione automatica."),
                     15000, true, QString(), QString(), QString());
    endAttempt();
}

// Puts the stored network back into the configuration file and restarts the
// interface with it (nothing to restart when no network is stored).
void WiFiManager::restorePrevious()
{
    // Restoring makes the next restartFinished() end the attempt instead of judging it. When the
    // file cannot be written, there is no restart to wait for.
    attempt = Restoring;
    if (!settings->createWifiConfig(settings->getWifiEssid(), settings->getWifiKey(), settings->getWifiAutentication()))
        endAttempt();
    else
        restart->start(settings->getWifiEssid());
}

void WiFiManager::endAttempt()
{
    attempt = NoAttempt;
    showWaitPanel(false);
    // Also rescans and hides the password panel.
    leavePasswordPanel();
}

// ---------------------------------------------------------------- information panel

void WiFiManager::on_pushButton_8_clicked()
{
    if (attempt != NoAttempt)
        return;
    findTimer->stop();
    ui->label_28->show();
    ui->groupBox_3->show();
    if (!settings->isWifiSet()) {
        DisplayError(tr("Operazione non disponibile nessuna rete selezionata."), QString(), false, true, false);
    } else {
        const QString essid = settings->getWifiEssid();
        const uint8_t type = settings->getWifiAutentication();
        QString level;
        // The level stays empty when the stored network is not in the last scan; with duplicate
        // names, the last match wins.
        for (int i = 0; i < wifiESSID.size(); ++i)
            if (wifiESSID[i] == essid)
                level = levelWord(signal_level[size_t(i)]);
        const QString security = type == 2   ? QStringLiteral("WPA2")
                                 : type == 1 ? QStringLiteral("WEP")
                                             : QStringLiteral("NESSUNA");
        // The name comes from the air: shown as plain text, never as markup.
        ui->label_5->setTextFormat(Qt::PlainText);
        ui->label_5->setText(tr("ESSID: ") + essid + "\n" + tr("AUTENTICATION TYPE: ") + security + "\n" +
                             tr("CONNECTED: ") + (wifiConnect ? tr("YES") : tr("NO")) + "\n" + tr("SIGNAL LEVEL: ") +
                             level + "\n");
    }
    // Restarts the timer with its current interval, so the next scan comes a full period after the
    // panel opened.
    findTimer->start();
}

void WiFiManager::on_settingvaluehide_2_clicked()
{
    if (attempt != NoAttempt)
        return;
    if (DisplayDialogMsg(tr("Vuoi cancellare la configurazione della rete attuale?"))) {
        showWaitPanel(true);
        // Cleared in memory first, since the configuration file is rebuilt from these values.
        settings->setWifiEssid(QString());
        settings->setWifiAutentication(0);
        settings->setWifiKey(QString());
        // With no network stored this only deletes the configuration file.
        settings->restorePreviousConfiguration();
        // Saved at once, so that the network does not come back at the next start.
        if (!settings->save())
            showSettingsNotSaved();
    }
    // Runs whether or not the operator confirmed, so the wait panel never stays up.
    showWaitPanel(false);
}

void WiFiManager::showSettingsNotSaved()
{
    DisplayError(tr("The settings could not be saved."), QString(), false, true, false);
}
