#include "storedfiles.h"
#include "testroot.h"
#include "usersettings.h"
#include "vars.h"

#include <QtTest>
#include <sys/stat.h>

namespace {
// Raw big-endian pieces, built by hand so the test does not share the code under test.
QByteArray u32(quint32 v)
{
    QByteArray b;
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
    return b;
}
QByteArray qstr(const QString &s)
{
    if (s.isNull())
        return u32(0xFFFFFFFF); // Qt's form of a null text
    QByteArray b = u32(quint32(s.size() * 2));
    for (QChar c : s) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}
QByteArray group1(const QString &lang, int delay, int bright, int mill, int cut, int whip)
{
    return qstr(lang) + u32(quint32(delay)) + char(bright) + char(mill) + char(cut) + char(whip);
}
QByteArray group2(const QString &essid, int auth, const QString &key)
{
    return qstr(essid) + char(auth) + qstr(key);
}
QByteArray group3() { return QByteArray(1, '\0'); }
QByteArray group4(int page, int p1, int p2, int p3, bool m1, bool m2, bool m3)
{
    return u32(quint32(page)) + u32(quint32(p1)) + u32(quint32(p2)) + u32(quint32(p3)) + char(m1) + char(m2) +
           char(m3);
}
const QString file = "/home/root/user_settings";
} // namespace

class TestUserSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { costructorEnable = false; }
    void cleanup() { costructorEnable = false; }
    void byteExactRoundTrip();
    void olderShorterFiles_data();
    void olderShorterFiles();
    void storedFileForms_data();
    void storedFileForms();
    void valuesOutOfRangeTakeBuiltIns();
    void missingFile();
    void notARegularFileCountsAsMissing_data();
    void notARegularFileCountsAsMissing();
    void builderModeWritesNothing();
    void saveReplacesWholeFile();
    void screenSaverBounds_data();
    void screenSaverBounds();
    void brightnessBounds();
    void defaultChoices();
    void languageAndWifi();
    void mainsSetting();
    void mainsFileForms_data();
    void mainsFileForms();
    void deleteFile_data();
    void deleteFile();
};

void TestUserSettings::byteExactRoundTrip()
{
    TestRoot root;
    const QByteArray bytes = group1("tedesco_de", 120, 80, 2, 0, 1) + group2("Kitchen", 2, "s3cr3t\u00e8") + group3() +
                             group4(3, -1, 0, 1, true, false, true);
    QVERIFY(root.write(file, bytes));
    UserSettings s;
    s.load();
    QVERIFY(s.isFileFound());
    QCOMPARE(s.getLanguage(), QString("tedesco_de"));
    QCOMPARE(exit_file_name_lang_global, QString("tedesco_de"));
    QCOMPARE(s.getScreenSaverTime(), 120);
    QCOMPARE(int(s.getBrightness()), 80);
    QCOMPARE(int(s.getDefaultChoise(1)), 2);
    QCOMPARE(int(s.getDefaultChoise(2)), 0);
    QCOMPARE(int(s.getDefaultChoise(3)), 1);
    QCOMPARE(s.getWifiEssid(), QString("Kitchen"));
    QCOMPARE(int(s.getWifiAutentication()), 2);
    QCOMPARE(s.getWifiKey(), QString("s3cr3t\u00e8"));
    QCOMPARE(s.startPage, 3);
    QCOMPARE(s.p1_aff_speed, -1);
    QCOMPARE(s.p3_aff_speed, 1);
    QVERIFY(s.p1_modify && !s.p2_modify && s.p3_modify);

    // Saved over the file it was read from: the same bytes, nothing kept aside.
    QVERIFY(s.save());
    QCOMPARE(root.read(file).toHex(), bytes.toHex());
    QCOMPARE(keptCopies(root, file), QList<QByteArray>());
    QVERIFY(QFile::remove(root.path(file)));
    s.save();
    QCOMPARE(root.read(file).toHex(), bytes.toHex());
}

void TestUserSettings::olderShorterFiles_data()
{
    QTest::addColumn<int>("groups");
    QTest::newRow("group 1 only") << 1;
    QTest::newRow("groups 1-2") << 2;
    QTest::newRow("groups 1-3") << 3;
}

void TestUserSettings::olderShorterFiles()
{
    QFETCH(int, groups);
    TestRoot root;
    QByteArray bytes = group1("francese_fr", 45, 70, 1, 2, 0);
    if (groups >= 2)
        bytes += group2("Net", 1, "k");
    if (groups >= 3)
        bytes += group3();
    QVERIFY(root.write(file, bytes));

    UserSettings s;
    s.setWifiEssid("before");
    s.startPage = 2;
    s.p2_modify = true;
    s.load();
    QVERIFY(s.isFileFound());
    QCOMPARE(s.getLanguage(), QString("francese_fr"));
    QCOMPARE(s.getScreenSaverTime(), 45);
    QCOMPARE(int(s.getBrightness()), 70);
    QCOMPARE(int(s.getDefaultChoise(2)), 2);
    QCOMPARE(s.getWifiEssid(), groups >= 2 ? QString("Net") : QString("before"));
    QCOMPARE(s.startPage, 2); // group 4 absent: current values stay
    QVERIFY(s.p2_modify);

    // Saving writes all four groups. An older form is not a damaged one:
    // nothing is kept aside.
    s.save();
    const QByteArray expected = group1("francese_fr", 45, 70, 1, 2, 0) +
                                group2(s.getWifiEssid(), s.getWifiAutentication(), s.getWifiKey()) + group3() +
                                group4(2, 0, 0, 0, false, true, false);
    QCOMPARE(root.read(file).toHex(), expected.toHex());
    QCOMPARE(keptCopies(root, file), QList<QByteArray>());
}

void TestUserSettings::storedFileForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<QString>("essid");
    QTest::addColumn<int>("startPage");
    QTest::addColumn<bool>("keptAside");
    const QByteArray one = group1("spagnolo_es", 90, 60, 1, 1, 1);
    const QByteArray full = one + group2("Net", 2, "key") + group3() + group4(1, 1, 1, 1, true, true, true);
    QByteArray random(41, 0);
    quint32 seed = 26;
    for (char &b : random)
        b = char((seed = seed * 1103515245u + 12345u) >> 24);
    random[0] = char(0x40); // a text longer than the file
    // Before the load: language "italiano_it", brightness 50, no network, start page 2.
    // (The network's fields take any text, as their setters do.)
    QTest::newRow("whole") << full << true << "spagnolo_es" << 60 << "Net" << 1 << false;
    QTest::newRow("empty file") << QByteArray() << false << "italiano_it" << 50 << "" << 2 << false;
    // A cut file: its whole leading groups apply, the rest stays; the file as
    // found is kept aside, byte for byte, before the save writes over it.
    QTest::newRow("cut inside group 2") << full.left(one.size() + 5) << true << "spagnolo_es" << 60 << "" << 2 << true;
    // The network name is whole in the file, its key cut: the name stays in the copy.
    QTest::newRow("cut inside the key") << full.left(one.size() + qstr("Net").size() + 1 + 6) << true << "spagnolo_es"
                                        << 60 << "" << 2 << true;
    QTest::newRow("cut inside group 4") << full.left(full.size() - 2) << true << "spagnolo_es" << 60 << "Net" << 2
                                        << true;
    // Every value out of range: each field takes its built-in value.
    QTest::newRow("all 0xFF") << QByteArray(41, '\xFF') << true << "inglese_en" << 50 << "" << 0 << false;
    // Damaged: nothing applies, the first-start screens come back, kept aside.
    QTest::newRow("cut inside group 1") << full.left(10) << false << "italiano_it" << 50 << "" << 2 << true;
    QTest::newRow("huge text length") << (u32(0x7FFFFFF0) + QByteArray(8, 'a')) << false << "italiano_it" << 50
                                      << "" << 2 << true;
    QTest::newRow("random of the right size") << random << false << "italiano_it" << 50 << "" << 2 << true;
    QTest::newRow("ten times the size") << full.repeated(10) << false << "italiano_it" << 50 << "" << 2 << true;
}

void TestUserSettings::storedFileForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QFETCH(QString, language);
    QFETCH(int, brightness);
    QFETCH(QString, essid);
    QFETCH(int, startPage);
    QFETCH(bool, keptAside);
    TestRoot root;
    UserSettings s;
    s.setLanguage("italiano_it"); // written, then replaced by the form under test
    QVERIFY(root.write(file, bytes));
    s.startPage = 2;
    s.load();
    QCOMPARE(s.isFileFound(), found);
    QCOMPARE(s.getLanguage(), language);
    QCOMPARE(int(s.getBrightness()), brightness);
    QCOMPARE(s.getWifiEssid(), essid);
    QCOMPARE(s.startPage, startPage);
    const QList<QByteArray> kept = keptAside ? QList<QByteArray>{bytes} : QList<QByteArray>{};
    QCOMPARE(keptCopies(root, file), kept);
    // The first-start language choice writes the file; the kept copy stays.
    s.setLanguage("tedesco_de");
    QVERIFY(root.read(file).startsWith(qstr("tedesco_de")));
    QCOMPARE(keptCopies(root, file), kept);
}

void TestUserSettings::valuesOutOfRangeTakeBuiltIns()
{
    TestRoot root;
    QVERIFY(root.write(file, group1("../../x", 700, 101, 3, 0, 9) + group2("Net", 7, "k") + group3()
                                 + group4(4, 2, -1, -2, true, false, true)));
    UserSettings s;
    s.load();
    QVERIFY(s.isFileFound());
    QCOMPARE(s.getLanguage(), QString("inglese_en"));
    QCOMPARE(s.getScreenSaverTime(), 30);
    QCOMPARE(int(s.getBrightness()), 50);
    // The choices as their setter takes them: any value, a choice above 2 reading as 0.
    QCOMPARE(int(s.getDefaultChoise(1)), 0);
    QCOMPARE(int(s.getDefaultChoise(2)), 0);
    QCOMPARE(int(s.getWifiAutentication()), 7);
    QCOMPARE(s.startPage, 0);
    QCOMPARE(s.p1_aff_speed, 0);
    QCOMPARE(s.p2_aff_speed, -1);
    QCOMPARE(s.p3_aff_speed, 0);
    QVERIFY(s.p1_modify && !s.p2_modify && s.p3_modify);

    // A bool byte other than 0 or 1 is no mark; a delay below 25 is off.
    QVERIFY(root.write(file, group1("tedesco_de", 0, 5, 2, 2, 2) + group2("", 2, "") + group3()
                                 + group4(3, 0, 0, 0, false, false, false).left(16) + QByteArray(3, '\x02')));
    s.load();
    QCOMPARE(s.getScreenSaverTime(), 0);
    QCOMPARE(int(s.getBrightness()), 5);
    QCOMPARE(s.startPage, 3);
    QVERIFY(!s.p1_modify && !s.p2_modify && !s.p3_modify);
}

void TestUserSettings::missingFile()
{
    TestRoot root;
    UserSettings s;
    exit_file_name_lang_global = "unchanged";
    s.load();
    QVERIFY(!s.isFileFound());
    QCOMPARE(s.getLanguage(), QString("inglese_en"));
    QCOMPARE(exit_file_name_lang_global, QString("unchanged"));

    costructorEnable = true; // builder mode: a missing file counts as found
    s.load();
    QVERIFY(s.isFileFound());
}

void TestUserSettings::builderModeWritesNothing()
{
    TestRoot root;
    const QByteArray bytes = group1("tedesco_de", 60, 50, 1, 1, 1);
    QVERIFY(root.write(file, bytes));
    costructorEnable = true;
    UserSettings s;
    s.setLanguage("francese_fr");
    s.setDefaultChoise(1, 2);
    s.save();
    QVERIFY(s.isFileFound());
    QCOMPARE(root.read(file), bytes);

    TestRoot empty;
    UserSettings t;
    t.save();
    QVERIFY(t.isFileFound());
    QVERIFY(!empty.exists(file));
}

void TestUserSettings::saveReplacesWholeFile()
{
    TestRoot root;
    QVERIFY(root.write(file, QByteArray(500, 'x'))); // longer than a settings record
    UserSettings s;
    s.setLanguage("inglese_en");
    UserSettings back;
    back.load();
    QVERIFY(back.isFileFound());
    QCOMPARE(back.getLanguage(), QString("inglese_en"));
    QVERIFY(root.read(file).size() < 100);
    QVERIFY(!root.exists(file + ".tmp"));
}

void TestUserSettings::screenSaverBounds_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("24 turns off") << 24u << false << 0 << false;
    QTest::newRow("0 turns off") << 0u << false << 0 << false;
    QTest::newRow("25 stored, counts as off") << 25u << true << 25 << false;
    QTest::newRow("26") << 26u << true << 26 << true;
    QTest::newRow("600") << 600u << true << 600 << true;
    QTest::newRow("601 keeps previous") << 601u << false << 120 << true;
}

void TestUserSettings::screenSaverBounds()
{
    QFETCH(uint, value);
    QFETCH(bool, accepted);
    QFETCH(int, stored);
    QFETCH(bool, enabled);
    UserSettings s;
    QVERIFY(s.setScreenSaverTime(120));
    QCOMPARE(s.setScreenSaverTime(value), accepted);
    QCOMPARE(s.getScreenSaverTime(), stored);
    QCOMPARE(s.isScreenSaverEnabled(), enabled);
}

void TestUserSettings::brightnessBounds()
{
    TestRoot root;
    root.mkdir("/sys/class/backlight/backlight.8");
    const QString light = "/sys/class/backlight/backlight.8/brightness";
    UserSettings s;
    QVERIFY(!s.setMyBrightness(4));
    QVERIFY(!s.setMyBrightness(101));
    QCOMPARE(int(s.getBrightness()), 50);
    QVERIFY(!root.exists(light));
    QVERIFY(s.setMyBrightness(5));
    QCOMPARE(root.read(light), QByteArray("5"));
    QVERIFY(s.setMyBrightness(100));
    QCOMPARE(root.read(light), QByteArray("100"));
    QCOMPARE(int(s.getBrightness()), 100);
}

void TestUserSettings::defaultChoices()
{
    TestRoot root;
    UserSettings s;
    QVERIFY(s.setDefaultChoise(2, 2));
    QVERIFY(s.setDefaultChoise(3, 5));
    QVERIFY(s.setDefaultChoise(9, 2)); // unknown function: nothing stored, still saved
    QCOMPARE(int(s.getDefaultChoise(1)), 1);
    QCOMPARE(int(s.getDefaultChoise(2)), 2);
    QCOMPARE(int(s.getDefaultChoise(3)), 0); // stored 5 reads as 0
    QCOMPARE(int(s.getDefaultChoise(0)), 0);
    QCOMPARE(int(s.getDefaultChoise(4)), 0);
    UserSettings back;
    back.load();
    QCOMPARE(int(back.cuttingDefaultChoise), 2);
    QCOMPARE(int(back.whippingDefaultChoise), 5);
}

void TestUserSettings::languageAndWifi()
{
    TestRoot root;
    UserSettings s;
    s.language.clear();
    QCOMPARE(s.getLanguage(), QString("inglese_en"));
    QVERIFY(s.checkLanguage("INGLESE_EN"));
    QVERIFY(!s.checkLanguage("inglese"));
    QVERIFY(!s.isWifiSet());
    QVERIFY(s.setWifiEssid("Home"));
    QVERIFY(s.isWifiSet());
    QVERIFY(s.checkWifiEssid("Home"));
    QVERIFY(!s.checkWifiEssid("home"));
    QVERIFY(s.setWifiAutentication(1));
    QVERIFY(s.setWifiKey("abc"));
    QVERIFY(!root.exists(file)); // the Wi-Fi setters do not save
}

void TestUserSettings::mainsSetting()
{
    TestRoot root;
    const QString mains = "/home/root/rete_setting";
    UserSettings s;
    QVERIFY(!s.read_rete_setting());
    QCOMPARE(s.getMainsHz(), QString("50"));
    QCOMPARE(s.getMainsVoltage(), QString("0"));

    // A 60 Hz choice made with no file yet is kept for the next start.
    s.setMainsHz("60");
    QVERIFY(s.set_rete_setting(s.getMainsHz(), "ignored"));
    QCOMPARE(root.read(mains), QByteArray("60\n0\n"));

    UserSettings next;
    QVERIFY(next.read_rete_setting());
    QCOMPARE(next.getMainsHz(), QString("60\n"));
    QCOMPARE(next.getMainsHz().toInt(), 60); // the line feed does not stop it reading as a number
    QCOMPARE(next.getMainsVoltage(), QString("0"));

    // Storing what was read keeps two lines.
    QVERIFY(next.set_rete_setting(next.getMainsHz(), next.getMainsVoltage()));
    QCOMPARE(root.read(mains), QByteArray("60\n0\n"));

    QVERIFY(root.write(mains, "50\n230\n"));
    QVERIFY(next.read_rete_setting());
    QCOMPARE(next.getMainsHz(), QString("50\n"));
    QCOMPARE(next.getMainsVoltage(), QString("0"));
}

void TestUserSettings::notARegularFileCountsAsMissing_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("directory") << false;
    QTest::newRow("FIFO") << true;
}

// Neither file is read, nor waited on: the settings are not found, the mains
// 50 Hz. Both go aside whole, so the next save writes a regular file.
void TestUserSettings::notARegularFileCountsAsMissing()
{
    QFETCH(bool, fifo);
    TestRoot root;
    const QString mains = "/home/root/rete_setting";
    for (const QString &f : {file, mains}) {
        if (fifo)
            QCOMPARE(mkfifo(QFile::encodeName(root.path(f)).constData(), 0644), 0);
        else
            QVERIFY(root.mkdir(f + "/inside"));
    }
    UserSettings s;
    s.load();
    QVERIFY(!s.isFileFound());
    QCOMPARE(s.getLanguage(), QString("inglese_en"));
    QVERIFY(!s.read_rete_setting());
    QCOMPARE(s.getMainsHz(), QString("50"));
    for (const QString &f : {file, mains}) {
        QVERIFY(!root.exists(f));
        const QStringList kept = QDir(root.path("/home/root"))
                                     .entryList({QFileInfo(f).fileName() + ".damaged-*"},
                                                QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(kept.size(), 1);
        if (!fifo)
            QVERIFY(root.exists("/home/root/" + kept.first() + "/inside"));
    }
    QVERIFY(s.save());
    QVERIFY(QFileInfo(root.path(file)).isFile());
    UserSettings again;
    again.load();
    QVERIFY(again.isFileFound());
    // No frequency was read or chosen: nothing is stored until the operator chooses.
    QVERIFY(!s.set_rete_setting(s.getMainsHz(), s.getMainsVoltage()));
    QVERIFY(!root.exists(mains));
    s.setMainsHz("60");
    QVERIFY(s.set_rete_setting(s.getMainsHz(), s.getMainsVoltage()));
    QCOMPARE(root.read(mains), QByteArray("60\n0\n"));
}

void TestUserSettings::mainsFileForms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("hz");
    QTest::newRow("60") << QByteArray("60\n0\n") << true << 60;
    QTest::newRow("50 without line end") << QByteArray("50") << true << 50;
    QTest::newRow("ten times the size") << QByteArray("60\n0\n").repeated(10) << true << 60;
    // 50 or 60 with anything after it that does not go on with the number.
    QTest::newRow("60 Hz") << QByteArray("60 Hz\n0\n") << true << 60;
    QTest::newRow("60Hz, no line end") << QByteArray("60Hz") << true << 60;
    QTest::newRow("60 CR LF") << QByteArray("60\r\n0\r\n") << true << 60;
    QTest::newRow("60 CR alone") << QByteArray("60\r") << true << 60;
    QTest::newRow("60 and blanks") << QByteArray("60   \n0\n") << true << 60;
    QTest::newRow("50 and a tab") << QByteArray("50\tHz\n") << true << 50;
    // Anything else counts as no file (50 Hz) and goes aside when it holds bytes.
    QTest::newRow("empty") << QByteArray() << false << 50;
    QTest::newRow("cut to 6") << QByteArray("6") << false << 50;
    QTest::newRow("6<") << QByteArray("6<\n0\n") << false << 50;
    QTest::newRow("0") << QByteArray("0\n0\n") << false << 50;
    QTest::newRow("600") << QByteArray("600\n0\n") << false << 50;
    QTest::newRow("60.5") << QByteArray("60.5\n0\n") << false << 50;
    QTest::newRow("blank before 60") << QByteArray(" 60\n0\n") << false << 50;
    QTest::newRow("line feed first") << QByteArray("\n60\n") << false << 50;
    QTest::newRow("all 0xFF") << QByteArray(5, '\xFF') << false << 50;
    QTest::newRow("random") << QByteArray::fromHex("9c1e0a7f33") << false << 50;
}

void TestUserSettings::mainsFileForms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(int, hz);
    TestRoot root;
    const QString mains = "/home/root/rete_setting";
    QVERIFY(root.write(mains, bytes));
    UserSettings s;
    QCOMPARE(s.read_rete_setting(), read);
    QCOMPARE(s.getMainsHz().trimmed().toInt(), hz);
    QVERIFY(s.getMainsHz().contains(QString::number(hz)));
    QCOMPARE(s.getMainsVoltage(), QString("0"));
    if (read) {
        // Stored again as the link does once the controller answers: the
        // frequency read, never the bytes after it.
        QVERIFY(s.set_rete_setting(s.getMainsHz(), s.getMainsVoltage()));
        QCOMPARE(root.read(mains), QByteArray::number(hz) + "\n0\n");
        QCOMPARE(keptCopies(root, mains), QList<QByteArray>());
        return;
    }
    // Not understood: a copy kept aside whole (an empty file has nothing to
    // keep), the file left in place, and nothing is written until the operator
    // chooses a frequency.
    const QList<QByteArray> kept = bytes.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{bytes};
    QCOMPARE(keptCopies(root, mains), kept);
    QCOMPARE(root.read(mains), bytes);
    QVERIFY(!s.set_rete_setting(s.getMainsHz(), s.getMainsVoltage()));
    QCOMPARE(root.read(mains), bytes);
    UserSettings again; // the next start reads the same, and keeps nothing new
    QVERIFY(!again.read_rete_setting());
    QCOMPARE(again.getMainsHz(), QString("50"));
    QCOMPARE(keptCopies(root, mains), kept);
    s.setMainsHz("60");
    QVERIFY(s.set_rete_setting(s.getMainsHz(), s.getMainsVoltage()));
    QCOMPARE(root.read(mains), QByteArray("60\n0\n"));
    QCOMPARE(keptCopies(root, mains), bytes.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{bytes});
}

void TestUserSettings::deleteFile_data()
{
    QTest::addColumn<bool>("builder");
    QTest::newRow("operator: the file is there") << false;
    QTest::newRow("builder: the file was never written") << true;
}

// A factory reset of the preferences resets them in memory whether or not the
// file was there, and with no stored network the wireless configuration goes.
void TestUserSettings::deleteFile()
{
    QFETCH(bool, builder);
    TestRoot root;
    costructorEnable = builder;
    UserSettings s;
    s.setScreenSaverTime(200);
    s.language = "tedesco_de";
    s.brightness = 90;
    s.setWifiEssid("Net");
    s.startPage = 2;
    s.p3_modify = true;
    exit_file_name_lang_global = "tedesco_de";
    s.save();
    QCOMPARE(root.exists(file), !builder);
    QVERIFY(root.write("/home/root/wifi.conf", "network={\n\tssid=\"Net\"\n\tkey_mgmt=NONE\n}"));
    s.setMainsHz("60");

    s.deleteFile();
    QVERIFY(!root.exists(file));
    QVERIFY(!root.exists("/home/root/wifi.conf"));
    QCOMPARE(s.language, QString("inglese_en"));
    QCOMPARE(int(s.brightness), 50);
    QCOMPARE(s.getWifiEssid(), QString());
    QCOMPARE(s.startPage, 0);
    QVERIFY(!s.p3_modify);
    QCOMPARE(s.getScreenSaverTime(), 200); // delay and mains are kept
    QCOMPARE(s.getMainsHz(), QString("60"));
    QCOMPARE(exit_file_name_lang_global, QString("inglese_en"));
}

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
