/*
 * Checks the shared machine variables: how targetPath places absolute paths under a TestRoot and
 * what it returns once that root is gone, the anchors and ordering of the temperature and
 * absorption tables for raw values 0 to 127, how waitStateVar arms outcomes and setStateVar
 * settles them, and that reset_errori re-arms the one-time error flags. The outcome test relies on
 * its own order of calls and starts with resetStateVar.
 */
#include "targetroot.h"
#include "testroot.h"
#include "vars.h"

#include <QtTest>

class TestVars : public QObject
{
    Q_OBJECT
private slots:
    void targetRootPlacesMachinePaths();
    void conversionTablesKeepAnchorsAndOrder();
    void outcomeFlags();
    void resetErroriReArmsEveryError();
};

void TestVars::targetRootPlacesMachinePaths()
{
    {
        TestRoot root;
        // While root lives, absolute paths gain its directory as a prefix in both the QString and
        // std::string overloads, and relative paths pass through unchanged.
        QCOMPARE(targetPath(QString("/home/root/info")), root.root() + "/home/root/info");
        QCOMPARE(QString::fromStdString(targetPath("/dev/ttymxc1")), root.root() + "/dev/ttymxc1");
        QCOMPARE(targetPath(QString("relative/x")), QString("relative/x"));
    }
    // a root that is gone never leaves the paths on the real "/"
    QVERIFY(!targetPath(QString("/home/root/info")).startsWith("/home/"));
    // An empty root makes targetPath return paths as given, so later code sees the board's own
    // paths.
    setTargetRoot(QString()); // the board's root
    QCOMPARE(targetPath(QString("/home/root/info")), QString("/home/root/info"));
}

void TestVars::conversionTablesKeepAnchorsAndOrder()
{
    // QCOMPARE on doubles compares fuzzily, so these long decimals need only agree to about twelve
    // significant digits.
    const struct { int raw; double value; } temps[] = {{0, 345.499383860625}, {1, 194.233083661695},
        {10, 92.42715620549}, {64, 24.9564281996148}, {98, 0.680327868029337}, {99, -0.148180021456767},
        {126, -46.3463437836309}, {127, -55.8621708031496}};
    for (const auto &t : temps)
        QCOMPARE(temperatureConversionTable[t.raw], t.value);
    const struct { int raw; double value; } amps[] = {{0, 0.01}, {1, 0.21}, {2, 0.43}, {3, 0.64}, {64, 13.82},
        {126, 27.22}, {127, 27.44}};
    for (const auto &a : amps)
        QCOMPARE(absorptionConversionTable[a.raw], a.value);
    // Over all 127 neighbouring pairs, temperature must fall strictly and absorption must rise by
    // 0.195 to 0.225, e.g. 0.21 to 0.43 is 0.22; a failure prints the index.
    for (int i = 0; i < 127; ++i) {
        QVERIFY(temperatureConversionTable[i] > temperatureConversionTable[i + 1]);
        const double step = absorptionConversionTable[i + 1] - absorptionConversionTable[i];
        QVERIFY2(step > 0.195 && step < 0.225, qPrintable(QString::number(i)));
    }
}

void TestVars::outcomeFlags()
{
    resetStateVar();
    QVERIFY(checkWaitStateVar());
    waitStateVar(1);
    waitStateVar(2);
    waitStateVar(3);
    // Three outcomes are pending, so the check fails until each one is set, and a false outcome
    // still counts as set.
    QVERIFY(!checkWaitStateVar());
    setStateVar(1, true);
    setStateVar(2, true);
    setStateVar(3, false);
    QVERIFY(checkWaitStateVar());
    QCOMPARE(int(startRunningFlag), -1);

    // 48 and 117 are completed elsewhere; 19 arms nothing.
    setStateVar(48, true);
    setStateVar(117, true);
    waitStateVar(0x13);
    QVERIFY(checkWaitStateVar());

    waitStateVar(117);
    // Waiting on 117 also sets the residual step to unknown and setCustomClean to 1, and a false
    // outcome for 17 turns setCustomClean to -1.
    QCOMPARE(int(retrivedResidualStep), RESIDUAL_STEP_UNKNOWN);
    QCOMPARE(int(setCustomClean), 1);
    waitStateVar(17);
    setStateVar(17, false);
    QCOMPARE(int(setCustomClean), -1);

    bladeMountState = 3;
    waitStateVar(116);
    // Waiting on 116 makes the blade mount state unknown and leaves 116 pending.
    QCOMPARE(int(bladeMountState), BLADE_MOUNT_STATE_UNKNOWN);
    QVERIFY(!checkWaitStateVar());

    working = true;
    fullGlass = true;
    // Besides dropping the pending 116, resetStateVar clears working and fullGlass.
    resetStateVar();
    QVERIFY(checkWaitStateVar());
    QVERIFY(!working);
    QVERIFY(!fullGlass);
}

void TestVars::resetErroriReArmsEveryError()
{
    error_2_onetime = error_8_onetime = error_9_onetime = errorshow_onetime = true;
    reset_errori();
    QVERIFY(!error_2_onetime && !error_8_onetime && !error_9_onetime && !errorshow_onetime);
}

QTEST_GUILESS_MAIN(TestVars)
#include "tst_vars.moc"
