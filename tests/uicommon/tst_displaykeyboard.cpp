/*
 * Tests for the DisplayKeyboard on-screen keyboard, which are driven by clicking its buttons
 * looked up by object name. runKeyboard queues a script on a zero-delay timer and then calls
 * openDisplayKey, so the script runs inside the keyboard's modal loop and must close it with OK or
 * BACK. The keyboard's results come back through the shared globals keyboardReturn and
 * keyboardStatus, its hints come from promptListKeyboard, and enableScreenSaver is read around
 * each open. keyScripts replays token lists from a data table, and the other slots check layouts,
 * design, auto-repeat, the screen saver, language change and screenshots.
 */
#include "displaykeyboard.h"
#include "testroot.h"
#include "translator.h"
#include "vars.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace
{

// findChild searches all descendants, not only direct children, and returns nullptr when no button
// has that object name.
QPushButton *button(QWidget *keyboard, const QString &name)
{
    return keyboard->findChild<QPushButton *>(name);
}

// The visible character key that shows `label`.
QPushButton *characterKey(QWidget *keyboard, const QString &label)
{
    // key_10 to key_35 are the 26 visible character keys; key_0 to key_9 form the hidden row. The
    // search returns nullptr when the current layout does not show the label, for example "@"
    // while letters are up.
    for (int n = 10; n < 36; ++n) {
        QPushButton *b = button(keyboard, QString("key_%1").arg(n));
        if (b && b->text() == label)
            return b;
    }
    return nullptr;
}

// Labels of key_10 ... key_35, in order.
QString visibleLabels(QWidget *keyboard)
{
    QString s;
    // Each of key_10 to key_35 must exist, because the lookup result is used without a check.
    for (int n = 10; n < 36; ++n)
        s += button(keyboard, QString("key_%1").arg(n))->text();
    return s;
}

// Runs `script` on the keyboard that openDisplayKey shows, then returns what
// openDisplayKey returned.
std::string runKeyboard(const QString &initial, const std::function<void(DisplayKeyboard *)> &script)
{
    bool ran = false;
    // A zero-delay timer only fires once an event loop runs, which here is the loop inside
    // openDisplayKey, so the script sees the keyboard while it is open. If no modal
    // DisplayKeyboard is active, the script is skipped and ran stays false.
    QTimer::singleShot(0, [&] {
        auto *keyboard = qobject_cast<DisplayKeyboard *>(QApplication::activeModalWidget());
        if (!keyboard)
            return;
        ran = true;
        script(keyboard);
    });
    // This call blocks until the keyboard closes, so the script has to click OK or BACK, or close
    // the keyboard, for the call to return.
    const std::string result = openDisplayKey(initial);
    if (!ran)
        qWarning("the keyboard was not shown modally");
    return result;
}

} // namespace

// QtTest runs these private slots in declaration order, and initTestCase runs before all the
// others.
class TestDisplayKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keyScripts_data();
    void keyScripts();
    void layoutsShowTheKeyMap();
    void buttonsOfTheDesign();
    void holdRepeatsCharacterKeys();
    void screenSaverHoldIsGivenBack();
    void languageChangeKeepsTheKeyboardAsBuilt();
    void screenshots();

private:
    TestRoot root;
};

void TestDisplayKeyboard::initTestCase()
{
    // Font data is loaded once, before any keyboard is built or grabbed.
    transLanguage->LoadAllFontDataBase();
}

void TestDisplayKeyboard::keyScripts_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("hints");
    // Tokens: a key label, or SPACE LEFT RIGHT DEL CAPS FN; "?hint" checks the hint
    // line at that point ("?" alone: hidden); the last token is OK or BACK.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("cursor"); // cursor position before the last token

    const QStringList noHints;
    // With empty text and OK pressed at once, the status is 1 and the cursor sits at 0.
    QTest::newRow("empty, OK at once") << "" << noHints << QStringList{"OK"} << "" << 1 << 0;
    QTest::newRow("initial kept, cursor after it") << "abc" << noHints << QStringList{"OK"} << "abc" << 1 << 3;
    // BACK gives an empty result and status -1 even after typing; the cursor is 4 because "x" was
    // added after "abc".
    QTest::newRow("back drops the text") << "abc" << noHints << QStringList{"x", "BACK"} << "" << -1 << 4;
    QTest::newRow("typing") << "" << noHints << QStringList{"h", "e", "l", "l", "o", "OK"} << "hello" << 1 << 5;
    QTest::newRow("caps lock holds for every letter")
        << "" << noHints << QStringList{"CAPS", "H", "I", "CAPS", "j", "OK"} << "HIj" << 1 << 3;
    // FN cycles letters, symbols 1, symbols 2 and back to letters: "1@" comes from symbols 1,
    // "2${" from symbols 2 and "q" from letters again, giving "1@2${q".
    QTest::newRow("layouts in turn") << "" << noHints
                                     << QStringList{"FN", "1", "@", "FN", "2", "$", "{", "FN", "q", "OK"} << "1@2${q"
                                     << 1 << 6;
    // Three FN presses return to letters with caps off, so the second key types "a" and the result
    // is "Aa".
    QTest::newRow("layout switch ends caps")
        << "" << noHints << QStringList{"CAPS", "A", "FN", "FN", "FN", "a", "OK"} << "Aa" << 1 << 2;
    // CAPS leaves both symbol layouts as they are and is not carried back to letters, so "b" comes
    // out lower case.
    QTest::newRow("caps does nothing in symbols")
        << "" << noHints << QStringList{"FN", "CAPS", "<", "FN", "CAPS", "*", "FN", "b", "OK"} << "<*b" << 1 << 3;
    QTest::newRow("typed at the cursor") << "ac" << noHints << QStringList{"LEFT", "b", "OK"} << "abc" << 1 << 2;
    QTest::newRow("left stops at the start")
        << "ab" << noHints << QStringList{"LEFT", "LEFT", "LEFT", "x", "OK"} << "xab" << 1 << 1;
    QTest::newRow("right stops at the end")
        << "ab" << noHints << QStringList{"LEFT", "RIGHT", "RIGHT", "y", "OK"} << "aby" << 1 << 3;
    QTest::newRow("backspace") << "abc" << noHints << QStringList{"DEL", "OK"} << "ab" << 1 << 2;
    QTest::newRow("backspace at the start")
        << "ab" << noHints << QStringList{"LEFT", "LEFT", "DEL", "OK"} << "ab" << 1 << 0;
    QTest::newRow("backspace in the middle") << "abc" << noHints << QStringList{"LEFT", "DEL", "OK"} << "ac" << 1 << 1;
    QTest::newRow("space") << "a" << noHints << QStringList{"SPACE", "b", "OK"} << "a b" << 1 << 3;
    // DEL removes "è" as a single character, and the cursor count of 5 is in QChars.
    QTest::newRow("non-ASCII passes through")
        << "caffè" << noHints << QStringList{"DEL", "e", "OK"} << "caffe" << 1 << 5;
    QTest::newRow("non-ASCII kept") << "Crème brûlée" << noHints << QStringList{"OK"} << "Crème brûlée" << 1 << 12;

    const QStringList hints{"Pomodoro", "pesto", "Pasta", "Crème brûlée"};
    // "po" matches "Pomodoro", but no hint shows until a key has been typed.
    QTest::newRow("no hint before typing") << "po" << hints << QStringList{"?", "OK"} << "po" << 1 << 2;
    // "p" matches both "Pomodoro" and "pesto", and the first in list order wins; "pe" then picks
    // "pesto". The hint is shown as stored, not as typed.
    QTest::newRow("first match in list order, stored case")
        << "" << hints << QStringList{"p", "?Pomodoro", "e", "?pesto", "OK"} << "pe" << 1 << 2;
    QTest::newRow("typed upper case matches")
        << "" << hints << QStringList{"CAPS", "P", "A", "?Pasta", "OK"} << "PA" << 1 << 2;
    // "pz" matches nothing and hides the hint; DEL back to "p" brings "Pomodoro" back.
    QTest::newRow("no entry continues the text")
        << "" << hints << QStringList{"p", "z", "?", "DEL", "?Pomodoro", "OK"} << "p" << 1 << 1;
    // Space does not change the hint, so it still reads "Pomodoro" for "po ".
    QTest::newRow("space leaves the hint as it was")
        << "" << hints << QStringList{"p", "o", "?Pomodoro", "SPACE", "?Pomodoro", "OK"} << "po " << 1 << 3;
    QTest::newRow("backspace to empty hides the hint")
        << "" << hints << QStringList{"p", "?Pomodoro", "DEL", "?", "OK"} << "" << 1 << 0;
    // The whole text "x p" is compared, so the word "p" alone does not match "Pomodoro".
    QTest::newRow("whole text compared, not the word")
        << "x " << hints << QStringList{"p", "?", "OK"} << "x p" << 1 << 3;
    // "cr" matches "Crème brûlée" without regard to case.
    QTest::newRow("non-ASCII hint") << "" << hints << QStringList{"c", "r", "?Crème brûlée", "BACK"} << "" << -1 << 2;
    QTest::newRow("a hint never changes the text")
        << "" << hints << QStringList{"p", "a", "?Pasta", "OK"} << "pa" << 1 << 2;
}

void TestDisplayKeyboard::keyScripts()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, hints);
    QFETCH(QStringList, keys);
    QFETCH(QString, result);
    QFETCH(int, status);
    QFETCH(int, cursor);

    // The hints are loaded into the global before the keyboard opens; the copy is used to check
    // that the keyboard leaves the list unchanged.
    promptListKeyboard.clear();
    for (const QString &h : hints)
        promptListKeyboard.push_back(h.toStdString());
    const std::vector<std::string> promptsBefore = promptListKeyboard;

    QStringList failures;
    int cursorSeen = -1;
    const std::string got = runKeyboard(initial, [&](DisplayKeyboard *kb) {
        auto *text = kb->findChild<QTextEdit *>("textEdit");
        auto *hint = kb->findChild<QLabel *>("prompt");
        // When the keyboard opens it must reset keyboardReturn to empty and keyboardStatus to
        // KEYBOARD_EDITING; this is checked before any key is pressed.
        if (keyboardReturn != "" || keyboardStatus != KEYBOARD_EDITING)
            failures << "channel not reset while open";
        for (const QString &k : keys) {
            // Maps each token to its button name; CAPS is the button named key_delete_2.
            static const QMap<QString, QString> named{{"SPACE", "key_space"},   {"LEFT", "key_left"},
                                                      {"RIGHT", "key_right"},   {"DEL", "key_delete"},
                                                      {"CAPS", "key_delete_2"}, {"FN", "key_second_function"},
                                                      {"OK", "pushButton_5"},   {"BACK", "pushButton_4"}};
            if (k.startsWith('?')) {
                const QString want = k.mid(1);
                // A hidden hint reads as an empty string, so the token "?" alone (empty want)
                // passes only when the hint is hidden.
                const QString seen = hint->isVisible() ? hint->text() : QString();
                if (seen != want)
                    failures << QString("hint '%1' where '%2' expected").arg(seen, want);
                continue;
            }
            // The cursor is read just before the closing click, while the text edit still reflects
            // the typing.
            if (k == "OK" || k == "BACK")
                cursorSeen = text->textCursor().position();
            QPushButton *b = named.contains(k) ? button(kb, named[k]) : characterKey(kb, k);
            // An unknown key closes the keyboard so that openDisplayKey returns and the failure is
            // reported instead of the loop hanging.
            if (!b) {
                failures << "no key " + k;
                kb->close();
                return;
            }
            b->click();
        }
    });

    // Failures are gathered inside the script because a QVERIFY in the lambda would only leave the
    // lambda and leave the dialog open.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));
    QCOMPARE(QString::fromStdString(got), result);
    // The expected status is 1 for OK and -1 for BACK.
    QCOMPARE(int(keyboardStatus), status);
    QCOMPARE(QString::fromStdString(keyboardReturn), result);
    QCOMPARE(cursorSeen, cursor);
    QVERIFY(promptListKeyboard == promptsBefore);
}

void TestDisplayKeyboard::layoutsShowTheKeyMap()
{
    DisplayKeyboard kb;
    const QString lower = "qwertyuiopasdfghjklzxcvbnm";
    const QString upper = "QWERTYUIOPASDFGHJKLZXCVBNM";
    const QString sym1 = "1234567890<>@_():;.!#=/-+?";
    const QString sym2 = "1234567890!\"#$%&/()*[]{}|?";
    QCOMPARE(visibleLabels(&kb), lower);
    button(&kb, "key_delete_2")->click();
    QCOMPARE(visibleLabels(&kb), upper);
    button(&kb, "key_second_function")->click();
    QCOMPARE(visibleLabels(&kb), sym1);
    button(&kb, "key_second_function")->click();
    QCOMPARE(visibleLabels(&kb), sym2);
    // CAPS leaves symbols 2 as it is, and the next FN wraps to lower-case letters.
    button(&kb, "key_delete_2")->click();
    QCOMPARE(visibleLabels(&kb), sym2);
    button(&kb, "key_second_function")->click();
    QCOMPARE(visibleLabels(&kb), lower);
    // The hidden row: digits in layout 0, asterisks elsewhere, never shown.
    for (int n = 0; n < 10; ++n) {
        QPushButton *b = button(&kb, QString("key_%1").arg(n));
        QVERIFY(b->isHidden());
        QCOMPARE(b->text(), QString::number((n + 1) % 10));
    }
    button(&kb, "key_second_function")->click();
    for (int n = 0; n < 10; ++n)
        QCOMPARE(button(&kb, QString("key_%1").arg(n))->text(), QString("*"));
}

void TestDisplayKeyboard::buttonsOfTheDesign()
{
    DisplayKeyboard kb;
    const QList<QPushButton *> buttons = kb.findChildren<QPushButton *>();
    // 26 visible keys plus 10 hidden keys plus space, left, right, delete, caps, FN, OK and BACK
    // make 44 buttons.
    QCOMPARE(buttons.size(), 44);
    for (QPushButton *b : buttons) {
        const bool backOrOk = b->objectName() == "pushButton_4" || b->objectName() == "pushButton_5";
        QVERIFY2(b->isFlat() && !b->isCheckable() && b->focusPolicy() == Qt::NoFocus, qPrintable(b->objectName()));
        // Every button except OK and BACK auto-repeats while held.
        QCOMPARE(b->autoRepeat(), !backOrOk);
    }
    QCOMPARE(kb.size(), QSize(480, 272));
    QCOMPARE(button(&kb, "pushButton_5")->text(), QString("OK"));
    // Bottom-row keys start at x 79 and are spaced 46 apart, so key_35, the seventh key, sits at
    // 79 + 46 × 6 = 355.
    QCOMPARE(button(&kb, "key_35")->geometry(), QRect(79 + 46 * 6, 180, 42, 38));
    QCOMPARE(button(&kb, "key_20")->geometry(), QRect(34, 138, 42, 38));
    auto *hint = kb.findChild<QLabel *>("prompt");
    // Plain text format keeps hint text with markup characters from being rendered as rich text.
    QCOMPARE(hint->textFormat(), Qt::PlainText);
    QVERIFY(hint->isHidden());
}

void TestDisplayKeyboard::holdRepeatsCharacterKeys()
{
    DisplayKeyboard kb;
    kb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kb));
    auto *text = kb.findChild<QTextEdit *>("textEdit");
    QPushButton *q = characterKey(&kb, "q");
    const QPoint centre = q->rect().center();
    // Held, the key types again and again until it is let go.
    QTest::mousePress(q, Qt::LeftButton, Qt::NoModifier, centre);
    // QTRY polls for up to 20 seconds; three characters can only appear from auto-repeat of the
    // single press.
    QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().size() >= 3, 20000);
    QTest::mouseRelease(q, Qt::LeftButton, Qt::NoModifier, centre);
    // Only "q" may have been typed by the held key.
    QVERIFY(text->toPlainText().count('q') == text->toPlainText().size());

    QPushButton *del = button(&kb, "key_delete");
    const int typed = text->toPlainText().size();
    QTest::mousePress(del, Qt::LeftButton, Qt::NoModifier, del->rect().center());
    // Holding DEL must remove at least two characters.
    QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().size() <= typed - 2, 20000);
    QTest::mouseRelease(del, Qt::LeftButton, Qt::NoModifier, del->rect().center());
}

void TestDisplayKeyboard::screenSaverHoldIsGivenBack()
{
    // Opened over a screen that holds the screen saver off, and over one that does not.
    for (const bool held : {false, true}) {
        // Each round must start with the screen saver enabled.
        QVERIFY(enableScreenSaver);
        if (held)
            holdScreenSaver();
        bool duringOpen = true;
        runKeyboard("", [&](DisplayKeyboard *kb) {
            // The value is read while the keyboard is open, and it must be false then.
            duringOpen = enableScreenSaver;
            button(kb, "pushButton_5")->click();
        });
        QVERIFY(!duringOpen);
        // After the keyboard closes, the prior state is restored: a held screen saver stays off,
        // and one that was not held is enabled again.
        QCOMPARE(bool(enableScreenSaver), !held);
        if (held)
            QVERIFY(releaseScreenSaver());
    }
}

void TestDisplayKeyboard::languageChangeKeepsTheKeyboardAsBuilt()
{
    DisplayKeyboard kb;
    button(&kb, "key_second_function")->click();
    // The LanguageChange event is sent directly; the OK label and the symbols 1 layout must both
    // survive it.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&kb, &change);
    QCOMPARE(button(&kb, "pushButton_5")->text(), QString("OK"));
    QCOMPARE(visibleLabels(&kb).left(10), QString("1234567890"));
}

void TestDisplayKeyboard::screenshots()
{
    // The test expects the hint after a single "i", which holds when the text starts from
    // keyboardReturn: "Pomodoro e basili" is a prefix of the one hint.
    keyboardReturn = "Pomodoro e basil";
    promptListKeyboard = {"Pomodoro e basilico fresco"};
    DisplayKeyboard kb;
    kb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kb));
    characterKey(&kb, "i")->click();
    QVERIFY(kb.findChild<QLabel *>("prompt")->isVisible());
    // Images are written to testOutputDir, one for each layout.
    QVERIFY(kb.grab().save(testOutputDir() + "/keyboard_letters.png"));
    button(&kb, "key_delete_2")->click();
    QVERIFY(kb.grab().save(testOutputDir() + "/keyboard_caps.png"));
    button(&kb, "key_second_function")->click();
    QVERIFY(kb.grab().save(testOutputDir() + "/keyboard_symbols1.png"));
    button(&kb, "key_second_function")->click();
    const QImage shot = kb.grab().toImage();
    QCOMPARE(shot.size(), QSize(480, 272));
    QVERIFY(shot.save(testOutputDir() + "/keyboard_symbols2.png"));
    // The hint list is cleared so that later runs start without hints.
    promptListKeyboard.clear();
}

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestDisplayKeyboard)
#include "tst_displaykeyboard.moc"
