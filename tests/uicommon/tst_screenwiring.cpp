// Every screen of the program wires its buttons without a warning from Qt: a slot
// named for connection by name ("on_<child>_<signal>") that matches no child's
// signal makes QMetaObject::connectSlotsByName warn each time the screen opens.

#include "cleaningsummary.h"
#include "dialog.h"
#include "everyscreen.h"
#include "modalwatch.h"
#include "releaseblade.h"
#include "runningsummary.h"
#include "tutorial.h"
#include "screenprobe.h"
#include "testroot.h"
#include "vars.h"

#include <QtTest>

namespace
{

QStringList wiringWarnings;
QtMessageHandler passOn = nullptr;

void collectWiringWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("connectSlotsByName"))) {
        wiringWarnings << text;
        return;
    }
    if (type != QtDebugMsg)
        passOn(type, context, text);
}

// The connectSlotsByName warnings printed while `open` runs.
template <class F> QStringList warningsWhile(F open)
{
    wiringWarnings.clear();
    passOn = qInstallMessageHandler(collectWiringWarnings);
    open();
    qInstallMessageHandler(passOn);
    return wiringWarnings;
}

} // namespace

class TestScreenWiring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void summaryAndBladeReleaseOpenQuietly_data();
    void summaryAndBladeReleaseOpenQuietly();
    void everyScreenOpensQuietly();

private:
    TestRoot root;
};

void TestScreenWiring::initTestCase()
{
    QVERIFY(root.mkdir("/home/root/recipes"));
    prepareEveryScreen();
}

// The job summary as the work-cycle screen opens it (a first job and a rework), the
// cleaning summary and the blade release; the summaries' HOME still closes them.
void TestScreenWiring::summaryAndBladeReleaseOpenQuietly_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("summary of a job") << "summary";
    QTest::newRow("summary of a rework") << "rework summary";
    QTest::newRow("cleaning summary") << "cleaning summary";
    QTest::newRow("blade release") << "blade release";
}

void TestScreenWiring::summaryAndBladeReleaseOpenQuietly()
{
    QFETCH(QString, screen);
    QWidget *window = nullptr;
    const QStringList warnings = warningsWhile([&] {
        if (screen == "blade release")
            window = new ReleaseBlade(nullptr);
        else if (screen == "cleaning summary")
            window = new CleaningSummary(nullptr, 28);
        else
            window = new RunningSummary(nullptr, 1, screen == "rework summary");
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QCoreApplication::processEvents();
    });
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    QPointer<QWidget> open(window);
    if (screen == "blade release") {
        delete window;
        return;
    }
    clickChild(window, "home_button");
    QTRY_VERIFY_WITH_TIMEOUT(open.isNull() || !open->isVisible(), 20000);
    delete open.data();
}

void TestScreenWiring::everyScreenOpensQuietly()
{
    QStringList found;
    QList<ScreenMaker> screens = everyScreen();
    screens.append({"Dialog", [] { return static_cast<QWidget *>(new Dialog(nullptr)); }});
    screens.append({"Tutorial", [] { return static_cast<QWidget *>(new Tutorial(nullptr, "missing.gif")); }});
    for (const ScreenMaker &maker : screens) {
        const QStringList warnings = warningsWhile([&] {
            QWidget *window = maker.make();
            window->show();
            QCoreApplication::processEvents();
            deleteAllWindows();
        });
        for (const QString &w : warnings)
            found << maker.className + ": " + w;
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_MAIN(TestScreenWiring)
#include "tst_screenwiring.moc"
