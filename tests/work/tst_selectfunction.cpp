// The whipping/cutting chooser: the preset it makes active, its colours and HOME.
// (Opening the quick start and closing with it: tst_quickstartliquid.)

#include "defaultsettings.h"
#include "glasselement.h"
#include "selectfunction.h"
#include "testroot.h"
#include "vars.h"
#include "worksettings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TestSelectFunction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void choiceStartsFromTheStoredCoarsePreset_data();
    void choiceStartsFromTheStoredCoarsePreset();
    void customColourOnPlatesAndHomeOnly();
    void homeClosesTheChooser();

private:
    TestRoot root;
};

void TestSelectFunction::initTestCase()
{
    QDir().mkpath(root.path("/home/root/recipes"));
    if (!actualSelectedGlass)
        actualSelectedGlass = new GlassElement();
    initCuttingDefaultSettings();
    initWhippingDefaultSettings();
}

void TestSelectFunction::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    customColor = "rgba(126, 191, 255, 255)";
}

void TestSelectFunction::choiceStartsFromTheStoredCoarsePreset_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("preset");
    QTest::newRow("whipping plate") << "whip_button" << "whipping_soft";
    QTest::newRow("whipping caption") << "whip_title" << "whipping_soft";
    QTest::newRow("cutting plate") << "cut_button" << "cutting_soft";
    QTest::newRow("cutting caption") << "cut_title" << "cutting_soft";
}

void TestSelectFunction::choiceStartsFromTheStoredCoarsePreset()
{
    QFETCH(QString, label);
    QFETCH(QString, preset);
    WorkSettings *coarse = preset.startsWith("whipping") ? whipping_soft : cutting_soft;
    QVERIFY(coarse->Save(""));
    const uint8_t stored = coarse->getExtraEmulsionStep();
    coarse->setExtraEmulsionStep(uint8_t(stored + 3)); // left in memory by an earlier job
    QPointer<SelectFunction> chooser = new SelectFunction(nullptr);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    QTest::mouseClick(chooser->findChild<QLabel *>(label), Qt::LeftButton);
    QCOMPARE(coarse->filename, preset);
    QCOMPARE(coarse->getExtraEmulsionStep(), stored);
    QVERIFY(chooser && chooser->isHidden());
}

void TestSelectFunction::customColourOnPlatesAndHomeOnly()
{
    customColor = "rgba(250, 10, 10, 255)";
    SelectFunction chooser(nullptr);
    for (const char *name : {"whip_button", "cut_button", "return_home"}) {
        const QString sheet = chooser.findChild<QWidget *>(name)->styleSheet();
        QVERIFY2(sheet.contains("border-color: rgba(250, 10, 10, 255)") && !sheet.contains("126, 191, 255"), name);
    }
    QCOMPARE(chooser.findChild<QWidget *>("whip_title")->styleSheet(),
        QString("background-color: rgba(255, 255, 255, 0);\ncolor: rgb(0, 0, 0);\n\n\n"));
}

void TestSelectFunction::homeClosesTheChooser()
{
    QPointer<SelectFunction> chooser = new SelectFunction(nullptr);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    chooser->findChild<QPushButton *>("return_home")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!chooser);
}

QTEST_MAIN(TestSelectFunction)
#include "tst_selectfunction.moc"
