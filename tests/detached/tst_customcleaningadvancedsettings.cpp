/*
 * Exercises the cleaning step editor on the cleaning record. Each test writes steps with setStep,
 * builds a fresh editor, clicks a row value to open the full-screen panel, presses numbered
 * buttons, and then compares the stored steps and the labels. The button names used here are 7 and
 * 8 for cut, 10 and 9 for pause, 12 and 11 for immersion, 13 and 14 for air, 5 to close the panel,
 * 3 to save and 2 to reload. init restores the defaults before every row, and cleanup destroys the
 * editor and its windows and removes the recipe and stick directories under the test root.
 */
#include "customcleaningadvancedsettings.h"
#include "defaultsettings.h"
#include "modalwatch.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Step = QList<int>; // pause, cut, immersion, pression type, intensity

// Lets QTest data columns carry a Step.
Q_DECLARE_METATYPE(Step)

// The cleaning step editor on the cleaning record (`actual` = `cleaning`): its
// rows, the buttons of the edit panel, save with the copy on the stick, reload.
class TestCustomCleaningAdvancedSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pauseText_data();
    void pauseText();
    void rowsShowTheSteps();
    void panelButtons_data();
    void panelButtons();
    void captionsByWorkingMode_data();
    void captionsByWorkingMode();
    void touchesReachTheButtonsUnderTheValues();
    void saveWritesRecordAndStickCopy_data();
    void saveWritesRecordAndStickCopy();
    void reloadAnswer_data();
    void reloadAnswer();

private:
    // Index 1 is the row named step_2 and index 2 the row named step_3.
    static void setStep(int index, const Step &s);
    static Step step(int index);
    QString text(const char *name) const { return editor->findChild<QLabel *>(name)->text(); }
    // The button must exist and be visible before it is clicked times times.
    void press(const char *name, int times = 1);

    // Lives as long as the test object, so every slot's files land under the same root.
    TestRoot root;
    std::unique_ptr<CustomCleaningAdvancedSettings> editor;
};

void TestCustomCleaningAdvancedSettings::init()
{
    // Restores the defaults before each data row, so edits from one row never reach the next.
    initCleaningDefaultSettings();
    actual = cleaning;
    usbMount = false;
    SubWindowReturnStatus = false;
}

void TestCustomCleaningAdvancedSettings::cleanup()
{
    // The editor goes first, then any leftover top-level windows such as dialogs, then the files
    // it wrote.
    editor.reset();
    closeAllWindows();
    deleteAllWindows();
    QDir(root.path("/home/root/recipes")).removeRecursively();
    QDir(root.path("/mnt")).removeRecursively();
}

void TestCustomCleaningAdvancedSettings::setStep(int index, const Step &s)
{
    actual->setEmulsionSteps(uint8_t(s[0]), uint8_t(s[1]), uint8_t(s[2]), uint8_t(s[3]), uint8_t(s[4]), uint8_t(index));
}

Step TestCustomCleaningAdvancedSettings::step(int index)
{
    const _emulsionStep s = actual->getEmulsionSteps(uint8_t(index));
    return {s.Pause, s.CutSpeed, s.ImmersionSpeed, s.PressionType, s.PressionIntensity};
}

void TestCustomCleaningAdvancedSettings::press(const char *name, int times)
{
    QPushButton *b = editor->findChild<QPushButton *>(name);
    QVERIFY2(b && b->isVisible(), name);
    for (int k = 0; k < times; ++k)
        b->click();
}

void TestCustomCleaningAdvancedSettings::pauseText_data()
{
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("text");
    // pauseToString divides by ten and truncates: 9 gives "0", 99 gives "9", 150 gives "15".
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("9") << 9 << "0";
    QTest::newRow("10") << 10 << "1";
    QTest::newRow("50") << 50 << "5";
    QTest::newRow("99") << 99 << "9";
    QTest::newRow("100") << 100 << "10";
    QTest::newRow("150") << 150 << "15";
}

void TestCustomCleaningAdvancedSettings::pauseText()
{
    QFETCH(int, pause);
    QFETCH(QString, text);
    QCOMPARE(CustomCleaningAdvancedSettings::pauseToString(pause), text);
}

void TestCustomCleaningAdvancedSettings::rowsShowTheSteps()
{
    setStep(1, {50, 6, 5, 127, 3});
    // A pause of 127 marks the step as off, and the row shows "-" in every column.
    setStep(2, {127, 1, 0, 0, 0});
    editor.reset(new CustomCleaningAdvancedSettings(nullptr));
    editor->show();
    // The panel stays hidden until a row value is clicked.
    QVERIFY(!editor->findChild<QGroupBox *>("groupBox")->isVisible());
    // Rows of a record that works only the emulsion sit 10 px higher.
    QCOMPARE(editor->findChild<QWidget *>("step_2")->y(), 89);
    QCOMPARE(editor->findChild<QWidget *>("step_3_pression")->y(), 140);
    QCOMPARE((QStringList{text("step_2_wait"), text("step_2_cut_speed"), text("step_2_immersion_speed"),
                          text("step_2_pression")}),
             (QStringList{"5", "2500", "5", "~3"}));
    QCOMPARE((QStringList{text("step_3_wait"), text("step_3_cut_speed"), text("step_3_immersion_speed"),
                          text("step_3_pression")}),
             (QStringList{"-", "-", "-", "-"}));

    // Panel edits reach the rows when the panel closes.
    clickChild(editor.get(), "step_2_wait");
    // pushButton_13 raises the air from 3 to 4 and pushButton_10 raises the pause from 50 to 60,
    // but the row keeps its old text until pushButton_5 closes the panel.
    press("pushButton_13");
    press("pushButton_10");
    QCOMPARE(text("step_2_pression"), QString("~3"));
    press("pushButton_5");
    QVERIFY(!editor->findChild<QGroupBox *>("groupBox")->isVisible());
    QCOMPARE(text("step_2_pression"), QString("~4"));
    QCOMPARE(text("step_2_wait"), QString("6"));
    // Changing the record directly and then opening and closing the panel refreshes the row: with
    // type 15 the intensity 7 shows bare, and with type 112 the intensity 4 shows as "-4".
    setStep(1, {20, 3, 2, 15, 7});
    clickChild(editor.get(), "step_2");
    press("pushButton_5");
    QCOMPARE(text("step_2_pression"), QString("7"));
    setStep(1, {20, 3, 2, 112, 4});
    clickChild(editor.get(), "step_2_big");
    press("pushButton_5");
    QCOMPARE(text("step_2_pression"), QString("-4"));
}

void TestCustomCleaningAdvancedSettings::panelButtons_data()
{
    QTest::addColumn<Step>("before");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<Step>("after");
    QTest::addColumn<QStringList>("labels"); // cut rpm, pause, immersion, pressure

    // The cut speed rises from 7 to 8 on the first press and stays there; speed 8 shows as 3500.
    QTest::newRow("cut + stops at the highest speed")
        << Step{10, 7, 5, 0, 0} << "step_2_cut_speed" << QStringList{"7", "7", "7"} << Step{10, 8, 5, 0, 0}
        << QStringList{"3500", "1", "5", "-"};
    QTest::newRow("cut - stops at 0") << Step{10, 1, 5, 0, 0} << "step_2_cut_speed" << QStringList{"8", "8"}
                                      << Step{10, 0, 5, 0, 0} << QStringList{"0", "1", "5", "-"};
    // On a step that is off, the cut, pause and air buttons leave the step unchanged.
    QTest::newRow("a step that is off takes no cut, pause or air")
        << Step{127, 1, 0, 0, 0} << "step_3_wait" << QStringList{"7", "8", "10", "9", "13", "14"}
        << Step{127, 1, 0, 0, 0} << QStringList{"200", "0", "-", "-"};
    // Raising the immersion of an off step turns it on with pause 0, immersion 1 and air type 127
    // at flow 1... at intensity 3.
    QTest::newRow("immersion + switches a step on with the air before it")
        << Step{127, 1, 0, 0, 0} << "step_3_immersion_speed" << QStringList{"12"} << Step{0, 1, 1, 127, 3}
        << QStringList{"200", "0", "1", "3"};
    QTest::newRow("immersion + stops at 8") << Step{10, 6, 7, 0, 0} << "step_2" << QStringList{"12", "12", "12"}
                                            << Step{10, 6, 8, 0, 0} << QStringList{"2500", "1", "8", "-"};
    // Taking the immersion to 0 turns the step off again and resets it to pause 127, cut 1 and no
    // air.
    QTest::newRow("immersion - to 0 switches the step off")
        << Step{30, 6, 2, 127, 3} << "step_2_pression" << QStringList{"11", "11", "11"} << Step{127, 1, 0, 0, 0}
        << QStringList{"2500", "0", "-", "3"};
    // Pause rises in tens until it reaches 100 or more: 90 goes to 100, and 95 goes to 105 and
    // then stays.
    QTest::newRow("pause + from 90 stops at 100") << Step{90, 6, 5, 0, 0} << "step_2_wait" << QStringList{"10", "10"}
                                                  << Step{100, 6, 5, 0, 0} << QStringList{"2500", "10", "5", "-"};
    QTest::newRow("pause + from 95 stops at 105") << Step{95, 6, 5, 0, 0} << "step_2_wait" << QStringList{"10", "10"}
                                                  << Step{105, 6, 5, 0, 0} << QStringList{"2500", "10", "5", "-"};
    // Pause falls in tens until it is below 10: 25 goes to 15, then 5, then stays, and 5 shows as
    // "0".
    QTest::newRow("pause - stops below 10") << Step{25, 6, 5, 0, 0} << "step_2_wait" << QStringList{"9", "9", "9"}
                                            << Step{5, 6, 5, 0, 0} << QStringList{"2500", "0", "5", "-"};
    QTest::newRow("air - from flow 1 gives none") << Step{10, 6, 5, 127, 1} << "step_2_pression" << QStringList{"14"}
                                                  << Step{10, 6, 5, 0, 0} << QStringList{"2500", "1", "5", "-"};
    // From flow 1, air minus gives type 0 and intensity 0; air plus from there, or from type 15 or
    // 112, gives type 127 at flow 1, and the flow stops at 10.
    QTest::newRow("air + after none gives flow 1 at once")
        << Step{10, 6, 5, 127, 1} << "step_2_pression" << QStringList{"14", "13"} << Step{10, 6, 5, 127, 1}
        << QStringList{"2500", "1", "5", "1"};
    QTest::newRow("air + from a step without air") << Step{10, 6, 5, 0, 0} << "step_2_pression" << QStringList{"13"}
                                                   << Step{10, 6, 5, 127, 1} << QStringList{"2500", "1", "5", "1"};
    QTest::newRow("air + from inflate gives flow 1") << Step{10, 6, 5, 15, 4} << "step_2_pression" << QStringList{"13"}
                                                     << Step{10, 6, 5, 127, 1} << QStringList{"2500", "1", "5", "1"};
    QTest::newRow("air + from vacuum gives flow 1") << Step{10, 6, 5, 112, 4} << "step_2_pression" << QStringList{"13"}
                                                    << Step{10, 6, 5, 127, 1} << QStringList{"2500", "1", "5", "1"};
    QTest::newRow("air + stops at flow 10")
        << Step{10, 6, 5, 127, 9} << "step_2_pression" << QStringList{"13", "13", "13"} << Step{10, 6, 5, 127, 10}
        << QStringList{"2500", "1", "5", "10"};
    QTest::newRow("air - stops at none") << Step{10, 6, 5, 127, 2} << "step_2_pression"
                                         << QStringList{"14", "14", "14", "14"} << Step{10, 6, 5, 0, 0}
                                         << QStringList{"2500", "1", "5", "-"};
}

void TestCustomCleaningAdvancedSettings::panelButtons()
{
    QFETCH(Step, before);
    QFETCH(QString, row);
    QFETCH(QStringList, buttons);
    QFETCH(Step, after);
    QFETCH(QStringList, labels);
    // 3 - index picks the other row, whose step is saved first so the test can show the presses
    // left it alone.
    const int index = row.startsWith("step_2") ? 1 : 2;
    setStep(1, {10, 6, 5, 127, 3});
    setStep(index, before);
    const Step other = step(3 - index);
    editor.reset(new CustomCleaningAdvancedSettings(nullptr));
    editor->show();
    clickChild(editor.get(), row.toLatin1().constData());
    QVERIFY(editor->findChild<QGroupBox *>("groupBox")->isVisible());
    for (const QString &b : buttons)
        press(QString("pushButton_" + b).toLatin1().constData());
    QCOMPARE(step(index), after);
    QCOMPARE(step(3 - index), other);
    // Panel labels for cut rpm, pause, immersion and air, read after the last press.
    QCOMPARE((QStringList{text("label_27"), text("label_28"), text("label_29"), text("label_34")}), labels);
}

void TestCustomCleaningAdvancedSettings::captionsByWorkingMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("down");
    // In mode 127 both rows are stroke 1; in mode 0 the second row is stroke 2 and the third is
    // stroke 3. Only the second row shows go_down, and the third shows go_up.
    QTest::newRow("emulsion only, down stroke") << 127 << "step_2_cut_speed"
                                                << "1 DOWN" << true;
    QTest::newRow("emulsion only, up stroke") << 127 << "step_3_wait"
                                              << "1 UP" << false;
    QTest::newRow("mode 0, down stroke") << 0 << "step_2_big"
                                         << "2 DOWN" << true;
    QTest::newRow("mode 0, up stroke") << 0 << "step_3"
                                       << "3 UP" << false;
}

void TestCustomCleaningAdvancedSettings::captionsByWorkingMode()
{
    QFETCH(int, mode);
    QFETCH(QString, row);
    QFETCH(QString, caption);
    QFETCH(bool, down);
    actual->setEmulsionWorkingMode(uint8_t(mode));
    editor.reset(new CustomCleaningAdvancedSettings(nullptr));
    editor->show();
    // Rows sit at y 89 in mode 127 and at y 99 in mode 0.
    QCOMPARE(editor->findChild<QWidget *>("step_2")->y(), mode == 127 ? 89 : 99);
    clickChild(editor.get(), row.toLatin1().constData());
    QCOMPARE(text("label_35"), caption);
    QCOMPARE(editor->findChild<QWidget *>("go_down")->isVisible(), down);
    QCOMPARE(editor->findChild<QWidget *>("go_up")->isVisible(), !down);
}

void TestCustomCleaningAdvancedSettings::touchesReachTheButtonsUnderTheValues()
{
    editor.reset(new CustomCleaningAdvancedSettings(nullptr));
    editor->show();
    clickChild(editor.get(), "step_2");
    QGroupBox *panel = editor->findChild<QGroupBox *>("groupBox");
    // The open panel covers the whole 480 x 272 screen.
    QCOMPARE(panel->geometry(), QRect(0, 0, 480, 272));
    for (QPushButton *b : panel->findChildren<QPushButton *>()) {
        // The middle of the visible button, inside its 20 px margin.
        QCOMPARE(panel->childAt(b->geometry().center()), static_cast<QWidget *>(b));
    }
}

void TestCustomCleaningAdvancedSettings::saveWritesRecordAndStickCopy_data()
{
    QTest::addColumn<bool>("stick");
    QTest::newRow("no stick") << false;
    QTest::newRow("stick mounted") << true;
}

void TestCustomCleaningAdvancedSettings::saveWritesRecordAndStickCopy()
{
    QFETCH(bool, stick);
    usbMount = stick;
    if (stick)
        root.mkdir("/mnt/usb-memory");
    root.mkdir("/home/root/recipes");
    editor.reset(new CustomCleaningAdvancedSettings(nullptr));
    editor->show();
    // Opens the panel on the third row, raises its air, closes the panel and then saves.
    clickChild(editor.get(), "step_3_pression");
    press("pushButton_13");
    press("pushButton_5");
    press("pushButton_3");
    const QByteArray record = root.read("/home/root/recipes/cleaning_default.seq");
    // The default record is 61 bytes and matches the record's own serialisation.
    QCOMPARE(record.size(), 61);
    QCOMPARE(record, actual->toFileBytes());
    // The stick copy, in a cleaning folder, exists only when usbMount is set, and that folder is
    // writable by its group but not by others.
    QCOMPARE(root.exists("/mnt/usb-memory/cleaning"), stick);
    if (stick) {
        QCOMPARE(root.read("/mnt/usb-memory/cleaning/cleaning_default.seq"), record);
        QFileInfo dir(root.path("/mnt/usb-memory/cleaning"));
        QVERIFY(dir.permission(QFileDevice::WriteGroup));
        QVERIFY(!dir.permission(QFileDevice::WriteOther));
    }
}

void TestCustomCleaningAdvancedSettings::reloadAnswer_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("yes drops the edits") << true;
    QTest::newRow("no keeps them") << false;
}

void TestCustomCleaningAdvancedSettings::reloadAnswer()
{
    QFETCH(bool, confirm);
    root.mkdir("/home/root/recipes");
    setStep(1, {20, 6, 5, 127, 3});
    // Stores pause 20 so that a reload has a saved record to return to.
    QVERIFY(actual->Save(""));
    editor.reset(new CustomCleaningAdvancedSettings(nullptr));
    editor->show();
    clickChild(editor.get(), "step_2_wait");
    // Three pause increments take 20 to 50, shown as "5".
    press("pushButton_10", 3);
    press("pushButton_5");
    QCOMPARE(text("step_2_wait"), QString("5"));

    QString question;
    // Keeps the last non-empty label as the question and answers with pushButton_4 for yes or
    // pushButton_3 for no.
    ModalWatch watch("DialogMessage", [&](QWidget *w) {
        for (QLabel *l : w->findChildren<QLabel *>())
            if (!l->text().isEmpty())
                question = l->text();
        clickChild(w, confirm ? "pushButton_4" : "pushButton_3");
    });
    press("pushButton_2");
    QVERIFY(watch.seen());
    QCOMPARE(question, QString("Reload default configuration?"));
    // Yes restores the saved pause of 20, shown as "2"; no keeps the edited 50, and
    // SubWindowReturnStatus stays false in both cases.
    QCOMPARE(step(1), confirm ? (Step{20, 6, 5, 127, 3}) : (Step{50, 6, 5, 127, 3}));
    QCOMPARE(text("step_2_wait"), QString(confirm ? "2" : "5"));
    QVERIFY(!SubWindowReturnStatus);
}

QTEST_MAIN(TestCustomCleaningAdvancedSettings)
#include "tst_customcleaningadvancedsettings.moc"
