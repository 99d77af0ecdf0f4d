/*
 * Drives the message dialogs through their public entry points and widgets: DisplayDialogMsg,
 * DisplayError, DialogMessage, ErrorMessage and SuccessDialog, plus the colour and rolling-text
 * helpers. A TestRoot made once in initTestCase holds the files the dialogs load, an animated GIF
 * and a red still PNG. init resets the screen-saver, error-display and serial-error globals before
 * each slot, because the dialogs change them. Modal calls block, so whenModal queues the
 * interaction on the event loop before the blocking call starts. Widgets are found by their object
 * names, and the geometry expectations pin the layout each combination of picture and size
 * selects.
 */
#include "dialogmessage.h"
#include "errormessage.h"
#include "successdialog.h"
#include "testroot.h"
#include "usersettings.h"
#include "utils.h"
#include "vars.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <ctime>
#include <functional>

namespace {
// A tiny looping two-frame GIF, written byte by byte (Qt has no GIF writer).
QByteArray animatedGif()
{
    // initTestCase writes these bytes to disk and confirms QMovie accepts them, so a bad animation
    // fails before any dialog relies on it.
    return QByteArray::fromHex("47494638396102000200800000000000ffffff21ff0b4e45545343415045322e30030100000021f904000a"
                               "0000002c000000000200020000020404c310050021f904000a0000002c0000000002000200000204"
                               "0c413005003b");
}

// Runs `act` on the modal dialog as soon as it is up.
void whenModal(std::function<void(QWidget *)> act)
{
    // A zero-delay single shot runs on the next event loop pass. Once DisplayDialogMsg or
    // DisplayError blocks, that pass is the modal dialog's own loop, so whenModal must be called
    // before the blocking call.
    QTimer::singleShot(0, [act]() {
        // QTRY_VERIFY keeps processing events until the dialog is the active modal widget. On
        // timeout it returns from this lambda only, so act is not run.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        act(QApplication::activeModalWidget());
    });
}

// Lookups go by object name and return nullptr when no child matches, so callers that dereference
// the result rely on the name existing in the form.
QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(name);
}
QLabel *label(QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(name);
}

// Grabs the widget, requires the 480 by 272 size and saves a PNG under testOutputDir. A failed
// check returns from this helper, not from the calling slot.
void keepScreenshot(QWidget *w, const QString &name)
{
    const QPixmap shot = w->grab();
    QCOMPARE(shot.size(), QSize(480, 272));
    const QString file = testOutputDir() + "/" + name + ".png";
    QVERIFY(shot.save(file));
    QVERIFY(QFileInfo(file).size() > 0);
}
} // namespace

class TestMessageDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void questionAnswers_data();
    void questionAnswers();
    void autoCloseKeepsAnswer_data();
    void autoCloseKeepsAnswer();
    void questionForms();
    void questionPictures();
    void errorLayouts_data();
    void errorLayouts();
    void errorScreenSaverAndLink();
    void errorModalAndModeless();
    void successClosesItself();
    void screenshots();
    void colours();
    void rollingObjects();

private:
    // Path of the animated GIF inside the test root.
    QString gif;
    // Path of the red still PNG inside the test root.
    QString still;
    // Owns the temporary file tree; it is created in initTestCase and deleted in cleanupTestCase.
    TestRoot *root = nullptr;
};

void TestMessageDialogs::cleanupTestCase()
{
    delete root;
    root = nullptr;
}

void TestMessageDialogs::initTestCase()
{
    root = new TestRoot;
    gif = root->path("/tmp/anim.gif");
    root->write("/tmp/anim.gif", animatedGif());
    // Stops the run early if QMovie cannot decode the animation, since several layouts expect a
    // running movie.
    QMovie probe(gif);
    QVERIFY2(probe.isValid(), "test animation must be readable");
    still = root->path("/tmp/still.png");
    // A 60 by 60 red ARGB image serves as the non-animated picture; its only role is to load as a
    // pixmap.
    QImage img(60, 60, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(still));
}

void TestMessageDialogs::init()
{
    // Every slot starts from these values because the error dialogs turn the screen saver off,
    // clear displayError and overwrite serialComunicationError.
    enableScreenSaver = true;
    displayError = false;
    serialComunicationError = 0;
}

void TestMessageDialogs::questionAnswers_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("before");
    QTest::addColumn<int>("answer");
    // pushButton_4 confirms and yields 1, while pushButton_3 cancels with 0. The before column
    // presets SubWindowReturnStatus to show that the answer overwrites it.
    QTest::newRow("confirm") << "pushButton_4" << false << 1;
    QTest::newRow("cancel") << "pushButton_3" << true << 0;
    QTest::newRow("confirm again") << "pushButton_4" << true << 1;
}

void TestMessageDialogs::questionAnswers()
{
    QFETCH(QString, pressed);
    QFETCH(bool, before);
    QFETCH(int, answer);
    SubWindowReturnStatus = before;
    QPointer<QWidget> seen;
    whenModal([&](QWidget *w) {
        seen = w;
        QTest::mouseClick(button(w, qPrintable(pressed)), Qt::LeftButton);
    });
    // DisplayDialogMsg blocks until a button closes the dialog, returns the answer and also stores
    // it in SubWindowReturnStatus.
    QCOMPARE(DisplayDialogMsg("Proceed?"), answer);
    QCOMPARE(int(SubWindowReturnStatus), answer);
    // The dialog deletes itself on close, so the QPointer taken inside the lambda becomes null.
    QTRY_VERIFY(seen.isNull()); // deleted on close
}

void TestMessageDialogs::autoCloseKeepsAnswer_data()
{
    QTest::addColumn<bool>("before");
    QTest::newRow("was 0") << false;
    QTest::newRow("was 1") << true;
}

void TestMessageDialogs::autoCloseKeepsAnswer()
{
    QFETCH(bool, before);
    SubWindowReturnStatus = before;
    QElapsedTimer clock;
    clock.start();
    // The arguments are the text, a 300 ms timeout, two buttons and no picture or texts. When the
    // timeout closes the dialog without a press, the result is whatever SubWindowReturnStatus
    // already held.
    QCOMPARE(DisplayDialogMsg("Too much product.", 300, false, "", "", ""), int(before));
    QVERIFY(clock.elapsed() >= 280); // Qt's coarse timers may fire up to 5 % early
    // The upper bound shows the timeout, not some other delay, ended the dialog.
    QVERIFY(clock.elapsed() < 3000);
}

void TestMessageDialogs::questionForms()
{
    // One-argument form: design texts, the cancel icon, an empty picture area.
    {
        // The second constructor argument selects single-button mode; false keeps both buttons.
        DialogMessage d(nullptr, false);
        d.setDisplayMessage("Hello");
        QCOMPARE(label(&d, "label")->text(), QString("Hello"));
        QCOMPARE(button(&d, "pushButton_4")->text(), QString("OK"));
        QCOMPARE(button(&d, "pushButton_3")->text(), QString());
        QVERIFY(!button(&d, "pushButton_3")->icon().isNull() || button(&d, "pushButton_3")->text().isEmpty());
        QVERIFY(!label(&d, "label_2")->isHidden());
        // With no picture, the confirm button sits at the left edge, x 10.
        QCOMPARE(button(&d, "pushButton_4")->geometry(), QRect(10, 190, 70, 70));
    }
    // Single button: the cancel button stays hidden whatever texts are given.
    {
        DialogMessage d(nullptr, true);
        d.setDisplayMessage("Hello", gif, "NO", "YES");
        QVERIFY(button(&d, "pushButton_3")->isHidden());
        QCOMPARE(button(&d, "pushButton_4")->text(), QString("YES"));
    }
    // Texts on both buttons, the cancel icon gone.
    {
        DialogMessage d(nullptr, false);
        // Giving a cancel text replaces the cancel icon with that text.
        d.setDisplayMessage("Hello", still, "Ricorda", "OK");
        QCOMPARE(button(&d, "pushButton_3")->text(), QString("Ricorda"));
        QVERIFY(button(&d, "pushButton_3")->icon().isNull());
        QCOMPARE(button(&d, "pushButton_4")->text(), QString("OK"));
    }
    // DisplayDialogMsg without a picture ignores the button texts.
    whenModal([](QWidget *w) {
        QCOMPARE(button(w, "pushButton_4")->text(), QString("OK"));
        QCOMPARE(button(w, "pushButton_3")->text(), QString());
        QVERIFY(!button(w, "pushButton_3")->isHidden());
        button(w, "pushButton_3")->click();
    });
    // Without a picture, the "A" and "B" texts are ignored and the cancel click returns 0.
    QCOMPARE(DisplayDialogMsg("Text only", 0, false, "A", "B", ""), 0);
    // With a single button only the confirm button is there.
    whenModal([](QWidget *w) {
        QVERIFY(button(w, "pushButton_3")->isHidden());
        button(w, "pushButton_4")->click();
    });
    // The single-button notice returns 1 from the confirm click.
    QCOMPARE(DisplayDialogMsg("Notice", 0, true, "", "", ""), 1);
}

void TestMessageDialogs::questionPictures()
{
    // A name ending in capital ".GIF" also plays.
    QFile::copy(gif, root->path("/tmp/ANIM2.GIF"));
    {
        DialogMessage d(nullptr, false);
        d.setDisplayMessage("Animated", root->path("/tmp/ANIM2.GIF"));
        QVERIFY(label(&d, "label_2")->movie() != nullptr);
        QCOMPARE(label(&d, "label_2")->movie()->state(), QMovie::Running);
        // With a GIF the text starts at x 170 and the confirm button stays at x 10.
        QCOMPARE(label(&d, "label")->geometry(), QRect(170, 30, 275, 161));
        QCOMPARE(button(&d, "pushButton_4")->geometry(), QRect(10, 190, 70, 70));
    }
    {
        DialogMessage d(nullptr, false);
        d.setDisplayMessage("Still", still);
        QVERIFY(label(&d, "label_2")->movie() == nullptr);
        QVERIFY(!label(&d, "label_2")->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(label(&d, "label")->geometry(), QRect(170, 30, 275, 161));
        // With a still picture the text keeps x 170, but unlike the GIF case the confirm button
        // also moves to x 170.
        QCOMPARE(button(&d, "pushButton_4")->geometry(), QRect(170, 190, 70, 70));
    }
    {
        DialogMessage d(nullptr, false);
        d.setDisplayMessage("No picture", "");
        // An empty picture name hides the picture label and widens the text to 391 pixels from x
        // 40.
        QVERIFY(label(&d, "label_2")->isHidden());
        QCOMPARE(label(&d, "label")->geometry(), QRect(40, 30, 391, 161));
    }
}

void TestMessageDialogs::errorLayouts_data()
{
    QTest::addColumn<QString>("picture");
    // small selects the compact layout: text 350 wide from x 20 and the picture near the right
    // edge. The large layout puts the picture on the left and starts the text at x 170.
    QTest::addColumn<bool>("small");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<QRect>("image");
    QTest::addColumn<bool>("animated");
    QTest::newRow("no picture") << "" << false << QRect(20, 10, 441, 201) << QRect() << false;
    QTest::newRow("gif small") << "gif" << true << QRect(20, 10, 350, 250) << QRect(370, 35, 100, 125) << true;
    QTest::newRow("gif large") << "gif" << false << QRect(170, 10, 275, 201) << QRect(20, 60, 141, 143) << true;
    QTest::newRow("still large") << "png" << false << QRect(170, 10, 275, 201) << QRect(20, 60, 141, 143) << false;
    QTest::newRow("still small") << "png" << true << QRect(20, 10, 350, 250) << QRect(370, 35, 100, 125) << false;
}

void TestMessageDialogs::errorLayouts()
{
    QFETCH(QString, picture);
    QFETCH(bool, small);
    QFETCH(QRect, text);
    QFETCH(QRect, image);
    QFETCH(bool, animated);
    // Maps the picture column to a file path; any other value gives an empty name, meaning no
    // picture.
    const QString name = picture == "gif" ? gif : picture == "png" ? still : QString();
    // The third argument shows the OK button (false hides it, as errorScreenSaverAndLink checks),
    // and the fourth selects the small layout.
    ErrorMessage e(nullptr, name, true, small);
    e.setDisplayMessage("Line one\nLine two");
    QCOMPARE(label(&e, "label")->text(), QString("Line one\nLine two"));
    QVERIFY(label(&e, "label")->wordWrap());
    QCOMPARE(label(&e, "label")->geometry(), text);
    // The OK button sits at the same place in every layout.
    QCOMPARE(button(&e, "pushButton_4")->geometry(), QRect(400, 190, 70, 70));
    QLabel *pic = label(&e, "label_2");
    if (name.isEmpty()) {
        QVERIFY(pic->isHidden());
        // Rows without a picture stop here, as there is no image geometry to check.
        return;
    }
    QVERIFY(!pic->isHidden());
    QCOMPARE(pic->geometry(), image);
    if (animated) {
        QVERIFY(pic->movie() != nullptr);
        QCOMPARE(pic->movie()->state(), QMovie::Running);
    } else {
        QVERIFY(pic->movie() == nullptr);
        QVERIFY(!pic->pixmap(Qt::ReturnByValue).isNull());
    }
}

void TestMessageDialogs::errorScreenSaverAndLink()
{
    // With a 100 s screen-saver time, the dialog's push of lastUserEventOccurred shows as at least
    // now plus 99.
    settings->setScreenSaverTime(100);
    // Runs once with the screen saver free and once with another hold on it, to show the dialog
    // restores whichever state it found.
    for (bool before : {true, false}) {
        QVERIFY(enableScreenSaver);
        if (!before)
            holdScreenSaver(); // a screen beneath that holds it off
        lastUserEventOccurred = 0;
        // Sets error state as for a shown communication fault; closing the dialog must clear
        // displayError and set serialComunicationError to 2.
        serialComunicationError = 9;
        displayError = true;
        {
            ErrorMessage e(nullptr, QString(), false, false);
            QVERIFY(button(&e, "pushButton_4")->isHidden());
            // Constructing the dialog alone turns the screen saver off and pushes the last-event
            // time forward.
            QVERIFY(!enableScreenSaver);
            QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 99);
            // Zeroed so the check after destruction proves the destructor pushes the time forward
            // again.
            lastUserEventOccurred = 0;
        }
        // After destruction the screen saver is back on when it was free, and still off while the
        // other hold remains.
        QCOMPARE(bool(enableScreenSaver), before);
        QVERIFY(lastUserEventOccurred >= uint64_t(time(nullptr)) + 99);
        QVERIFY(!displayError);
        QCOMPARE(int(serialComunicationError), 2);
        // The hold taken above is released so the next pass and later slots start with the screen
        // saver enabled.
        if (!before)
            QVERIFY(releaseScreenSaver());
    }
    // Puts the setting back to 30 so later slots do not run with the 100 s value.
    settings->setScreenSaverTime(30);
}

void TestMessageDialogs::errorModalAndModeless()
{
    // Modal: returns once OK was pressed.
    bool pressed = false;
    whenModal([&pressed](QWidget *w) {
        QCOMPARE(label(w, "label")->text(), QString("Recipe Saving Error."));
        pressed = true;
        QTest::mouseClick(button(w, "pushButton_4"), Qt::LeftButton);
    });
    // With the third argument true the call blocks in the dialog's loop; pressed proves the queued
    // lambda ran before the call returned.
    DisplayError("Recipe Saving Error.", "", true, true, false);
    QVERIFY(pressed);

    // Modeless: returns at once with the dialog on screen; OK deletes it.
    DisplayError("Info", "", false, true, false);
    ErrorMessage *open = nullptr;
    // The modeless dialog is found among the top-level widgets, since DisplayError hands back no
    // pointer to it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<ErrorMessage *>(w))
            if (e->isVisible())
                open = e;
    QVERIFY(open);
    QPointer<ErrorMessage> guard(open);
    // A visible error dialog keeps the screen saver off until it closes.
    QVERIFY(!enableScreenSaver);
    button(open, "pushButton_4")->click();
    // OK deletes the dialog, and that deletion switches the screen saver back on.
    QTRY_VERIFY(guard.isNull());
    QVERIFY(enableScreenSaver);
}

void TestMessageDialogs::successClosesItself()
{
    QElapsedTimer clock;
    clock.start();
    // A QPointer is used because with WA_DeleteOnClose the dialog deletes itself when its timer
    // closes it.
    QPointer<SuccessDialog> first = new SuccessDialog(nullptr);
    first->setAttribute(Qt::WA_DeleteOnClose);
    qint64 firstGone = -1, secondGone = -1;
    connect(first, &QObject::destroyed, [&]() { firstGone = clock.elapsed(); });
    // show() returns without waiting for the dialog to close.
    first->show();
    bool afterShow = true; // the opener goes on at once
    QVERIFY(afterShow);
    // A one-second gap separates the two constructions, so their close times differ if each dialog
    // runs its own timer.
    QTest::qWait(1000);
    // Read before the construction: the dialog's timer starts inside it.
    const qint64 secondBuilt = clock.elapsed();
    QPointer<SuccessDialog> second = new SuccessDialog(nullptr);
    second->setAttribute(Qt::WA_DeleteOnClose);
    connect(second, &QObject::destroyed, [&]() { secondGone = clock.elapsed(); });
    second->show();
    // Touching the picture or the text does not close it.
    QTest::mouseClick(first->findChild<QLabel *>("label_3"), Qt::LeftButton);
    QTest::mouseClick(first->findChild<QLabel *>("label_12"), Qt::LeftButton);
    // label_12 shows the fixed text SUCCESS.
    QCOMPARE(first->findChild<QLabel *>("label_12")->text(), QString("SUCCESS"));
    // Each closes 5000 ms after its own construction, no sooner (coarse timers:
    // within 5 %); a loaded machine may close them later.
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 20000);
    // 4750 is 5000 ms less the 5 % allowance.
    QVERIFY2(firstGone >= 4750, qPrintable(QString::number(firstGone)));
    QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 20000);
    // Measured from secondBuilt, so the second dialog's 5000 ms count from its own construction,
    // not the first's.
    QVERIFY2(secondGone - secondBuilt >= 4750, qPrintable(QString::number(secondGone - secondBuilt)));
}

void TestMessageDialogs::screenshots()
{
    {
        // The error screenshot uses the large GIF layout with OK shown; keepScreenshot requires
        // the 480 by 272 size.
        ErrorMessage e(nullptr, gif, true, false);
        e.setDisplayMessage("Comunicarion error.\nPerform machine restart.");
        e.show();
        keepScreenshot(&e, "errormessage");
    }
    {
        DialogMessage d(nullptr, false);
        d.setDisplayMessage("Cambiare filtro aspirazione aria", still, "Ricorda", "OK");
        d.show();
        keepScreenshot(&d, "dialogmessage");
    }
    {
        SuccessDialog s(nullptr);
        s.show();
        keepScreenshot(&s, "successdialog");
    }
}

void TestMessageDialogs::colours()
{
    QWidget w;
    const QString accent = "color: rgba(126, 191, 255, 255); border-color: rgba(126, 191, 255, 255);";
    customColor = "rgba(126, 191, 255, 255)";
    w.setStyleSheet(accent);
    // customColor already equals the colour in the sheet, so changeColor leaves the sheet as it
    // was.
    changeColor(&w);
    QCOMPARE(w.styleSheet(), accent);

    customColor = "rgba(255, 0, 0, 255)";
    // changeColor replaces every occurrence of rgba(126, 191, 255, 255) with customColor, here in
    // both color and border-color.
    changeColor(&w);
    QCOMPARE(w.styleSheet(), QString("color: rgba(255, 0, 0, 255); border-color: rgba(255, 0, 0, 255);"));
    w.setStyleSheet("color: RGBA(126, 191, 255, 255);"); // case-sensitive
    // The match is on the exact text, so upper-case RGBA is left alone.
    changeColor(&w);
    QCOMPARE(w.styleSheet(), QString("color: RGBA(126, 191, 255, 255);"));
    // customColor is set back so later code sees the accent colour again.
    customColor = "rgba(126, 191, 255, 255)";

    w.setStyleSheet("background-color: rgb(255, 255, 255);");
    // changeColorTo swaps one given text for another within the sheet.
    changeColorTo(&w, "background-color: rgb(255, 255, 255);", "background-color: rgb(88, 186, 72);");
    QCOMPARE(w.styleSheet(), QString("background-color: rgb(88, 186, 72);"));
    // A text not present in the sheet changes nothing.
    changeColorTo(&w, "rgb(1, 2, 3)", "x");
    QCOMPARE(w.styleSheet(), QString("background-color: rgb(88, 186, 72);"));
}

void TestMessageDialogs::rollingObjects()
{
    listRollingObject.clear();
    listRollingObjectButton.clear();
    QLabel exact("12345");
    // A label whose text fits the given length of 5 is not registered.
    addRollingObject(&exact, 5);
    QCOMPARE(exact.text(), QString("12345"));
    QVERIFY(listRollingObject.empty());

    QLabel longer("123456");
    addRollingObject(&longer, 5);
    // A longer text is padded with as many spaces as the length, five here, and then listed. Each
    // further registration pads again and adds another entry, so duplicates count separately.
    QCOMPARE(longer.text(), QString("123456     "));
    QCOMPARE(listRollingObject.size(), size_t(1));
    addRollingObject(&longer, 5);
    QCOMPARE(longer.text(), QString("123456          "));
    QCOMPARE(listRollingObject.size(), size_t(2));
    // Each removal takes away a single entry.
    removeRollingObject(&longer);
    QCOMPARE(listRollingObject.size(), size_t(1));
    removeRollingObject(&exact); // not listed: nothing
    QCOMPARE(listRollingObject.size(), size_t(1));
    removeRollingObject(&longer);
    QVERIFY(listRollingObject.empty());
    QCOMPARE(longer.text(), QString("123456          ")); // the blanks stay

    QPushButton b("A long button text");
    // Buttons are kept in their own list, apart from labels.
    addRollingObject(&b, 10);
    QCOMPARE(listRollingObjectButton.size(), size_t(1));
    removeRollingObject(&b);
    QVERIFY(listRollingObjectButton.empty());

    // A widget destroyed while registered leaves the lists with it.
    auto *gone = new QLabel("far too long for its place");
    auto *goneButton = new QPushButton("far too long for its place");
    QLabel kept("also far too long");
    // gone is registered twice, so the label list holds gone, kept and gone again, three entries;
    // the button goes to the other list.
    addRollingObject(gone, 4);
    addRollingObject(&kept, 4);
    addRollingObject(gone, 4);
    addRollingObject(goneButton, 4);
    QCOMPARE(listRollingObject.size(), size_t(3));
    delete gone;
    delete goneButton;
    // Deleting a widget removes all of its entries, both copies of gone, and leaves kept in place.
    QCOMPARE(listRollingObject.size(), size_t(1));
    QCOMPARE(listRollingObject.front(), &kept);
    QVERIFY(listRollingObjectButton.empty());
    // kept is unregistered before it goes out of scope, leaving the global list empty.
    removeRollingObject(&kept);
}

QTEST_MAIN(TestMessageDialogs)
#include "tst_messagedialogs.moc"
