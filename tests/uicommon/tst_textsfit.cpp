// Every screen in English and in Italian, as the operator sees them on a 480 x 272
// X display (Xvfb): no label clips its text (a text wider than its label, in the
// label's font, or drawn past its top or bottom), and no style sheet fails to
// parse. The program's application object runs the test, with its text fitting.
// Under the offscreen platform the test runs itself again on an X server of its own; a few
// screenshots land in testOutputDir().

#include "application.h"
#include "errormanager.h"
#include "everyscreen.h"
#include "modalwatch.h"
#include "moreinfo.h"
#include "quietdebug.h"
#include "runningsummary.h"
#include "screenprobe.h"
#include "testroot.h"
#include "textfitter.h"
#include "translationfiles.h"
#include "translator.h"
#include "usersettings.h"
#include "vars.h"
#include "workingtimer.h"
#include "worksettings.h"
#include "xvfbscreens.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace
{

// Rows of ink a plain text loses above and below its label, found on pixels: the
// text drawn as the label draws it (its font and alignment, in its room) but
// unclipped, on a canvas taller than the label. A row counts as ink when a pixel of
// it is at least a quarter covered (fainter antialiasing is not missed on screen).
QPair<int, int> lostInkRows(const QLabel *label)
{
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->text().isEmpty() || room.width() <= 0 || room.height() <= 0)
        return {0, 0};
    const int spare = room.height() + 40;
    QImage canvas(room.width(), room.height() + 2 * spare, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        painter.drawText(QRect(0, spare, room.width(), room.height()), flags | Qt::TextDontClip, label->text());
    }
    int first = -1;
    int last = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(row[x]) >= 64) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    if (first < 0)
        return {0, 0};
    return {qMax(0, spare - first), qMax(0, last - (spare + room.height() - 1))};
}

// Why a label's text does not fit it, in the label's own font; empty when it fits.
// Measured apart from the program's fitting: the widest line against the label's
// width, and the ink of the text against the label's height, also on pixels.
QString clipping(const QLabel *label)
{
    const QString text = label->text();
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (text.isEmpty())
        return QString();
    int width = 0;
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        width = int(doc.idealWidth());
    } else {
        const QFontMetrics fm(label->font());
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        width = fm.boundingRect(room, flags, text).width();
        if (!TextFitter::fits(label, label->font()) && width <= room.width() + 1)
            return QStringLiteral("drawn past the label's height %1").arg(room.height());
        const QPair<int, int> lost = lostInkRows(label);
        if (lost.first > 0 || lost.second > 0)
            return QStringLiteral("loses %1 rows of ink at the top, %2 at the bottom of its height %3")
                .arg(lost.first)
                .arg(lost.second)
                .arg(room.height());
    }
    if (width > room.width() + 1)
        return QStringLiteral("%1 px wide in %2 px").arg(width).arg(room.width());
    return QString();
}

// The clipped labels of a window on screen, one line each.
QStringList clippedLabels(QWidget *window, const QString &language)
{
    QStringList found;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // A scrolling text runs through its label by design.
        if (!label->isVisibleTo(window) || TextFitter::isScrolling(label))
            continue;
        const QString why = clipping(label);
        if (!why.isEmpty())
            found << QStringLiteral("%1 %2 %3 \"%4\" (%5 pt): %6")
                         .arg(language, window->metaObject()->className(), label->objectName(), label->text().left(60),
                              QString::number(label->font().pointSize()), why);
    }
    return found;
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

class TestTextsFit : public QObject
{
    Q_OBJECT

private slots:
    void everyLabelFitsUnderXvfb();
    void fittingKeepsTheDesignFont();
    void fittedTextKeepsEveryRow_data();
    void fittedTextKeepsEveryRow();
    void unparsedStyleSheetFailsTheTest();
    void styleSheetProbe();

private:
    void checkEveryScreen();
};

void TestTextsFit::everyLabelFitsUnderXvfb()
{
    if (onXDisplay()) {
        checkEveryScreen();
        return;
    }
    QByteArray out;
    bool skipped = false;
    const bool passed = rerunUnderXvfb("TestTextsFit", "everyLabelFitsUnderXvfb", &out, &skipped);
    if (skipped)
        QSKIP("Xvfb is not installed");
    QVERIFY2(passed, out.constData());
    for (const char *language : {"inglese_en", "italiano_it"})
        for (const char *screen : {"running", "MainWindow", "MoreInfo", "question"})
            QCOMPARE(QImage(testOutputDir() + QStringLiteral("/xvfb_fit_%1_%2.png").arg(language, screen)).size(),
                     QSize(480, 272));
}

void TestTextsFit::checkEveryScreen()
{
    TestRoot root;
    dropDebugLines();
    for (const QString name : {"inglese_en", "italiano_it"})
        QVERIFY(compileTranslation(QStringLiteral(PANEL_SOURCE_DIR "/resources/translations/") + name + ".ts",
                                   root.path("/home/root/languages/" + name + ".qm")));
    root.mkdir("/home/root/recipes");
    transLanguage->LoadAllFontDataBase();
    prepareEveryScreen();
    serviceEnable = true; // the service panels and the counters that only the service sees
    machineOpen = true;   // a closed machine: no message over the work-cycle screen
    machineCloseOk = true;
    glassPresence = true;
    oringPresence = true;
    machineLife->resetFilterTime();

    QStringList clipped;
    for (const QString language : {"inglese_en", "italiano_it"}) {
        settings->language = language;
        exit_file_name_lang_global = language;
        transLanguage->LoadLanguage(language);
        QVERIFY(transLanguage->res);
        ErrorDescriptionTranslate();
        for (const ScreenMaker &maker : everyScreen()) {
            QWidget *screen = maker.make();
            const bool shot = maker.className == "running" || maker.className == "MainWindow";
            if (shot) {
                shootScreen(screen, QStringLiteral("xvfb_fit_%1_%2.png").arg(language, maker.className));
            } else {
                // Drawn off the display: quicker, and the same painting.
                screen->setAttribute(Qt::WA_DontShowOnScreen);
                screen->show();
                settle();
                screen->grab();
            }
            clipped << clippedLabels(screen, language);
            deleteAllWindows();
        }

        // Results and messages that a situation brings up: a summary with too much
        // product, and a controller error outside the error table.
        actual->toMuchMaterial = true;
        reworkSet = false;
        RunningSummary *summary = new RunningSummary(nullptr, 0, false);
        summary->setAttribute(Qt::WA_DontShowOnScreen);
        summary->show();
        settle();
        summary->grab();
        QVERIFY(summary->findChild<QLabel *>("label_14")->text().startsWith(
            QCoreApplication::translate("RunningSummary", "To Much Product.")));
        clipped << clippedLabels(summary, language);
        actual->toMuchMaterial = false;
        deleteAllWindows();
        errorSystem->buildErrorTable();
        reset_errori();
        errorSystem->resetState();
        errorSystem->setErrorCode(0x48);
        {
            ModalWatch watch("ErrorMessage", [&](QWidget *message) {
                settle();
                message->grab();
                clipped << clippedLabels(message, language);
                message->close();
            });
            errorSystem->displayError();
            QVERIFY(watch.seen());
        }
        errorSystem->resetState();
        deleteAllWindows();

        // The counter-reset question, over the counters, with a row name that ends in " : ".
        MoreInfo *counters = new MoreInfo(nullptr);
        counters->setAttribute(Qt::WA_DeleteOnClose);
        shootScreen(counters, QStringLiteral("xvfb_fit_%1_MoreInfo.png").arg(language));
        QString question;
        ModalWatch watch("DialogMessage", [&](QWidget *dialog) {
            QTest::qWait(300);
            settle();
            clipped << clippedLabels(dialog, language);
            shootScreen(dialog, QStringLiteral("xvfb_fit_%1_question.png").arg(language));
            QLabel *label = dialog->findChild<QLabel *>("label");
            question = label->text();
            // The colon that ends the row's name stays on the name's line.
            QTextLayout layout(question.section('\n', 1), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(label->contentsRect().width());
                if (question.section('\n', 1).mid(line.textStart(), line.textLength()).trimmed() == ":")
                    clipped << language + " question: the colon wraps alone";
            }
            layout.endLayout();
            dialog->findChild<QAbstractButton *>("pushButton_3")->click();
        });
        clickChild(counters, "label_1");
        QVERIFY(watch.seen());
        QVERIFY2(
            question.startsWith(QCoreApplication::translate("MoreInfo", "Si vuole resettare il contatore:") + "\n"),
            qPrintable(question));
        deleteAllWindows();
    }
    serviceEnable = false;
    transLanguage->LoadLanguage("inglese_en");
    for (const QString &line : clipped)
        qWarning("clipped: %s", qPrintable(line));
    QVERIFY2(clipped.isEmpty(), qPrintable(QString::number(clipped.size()) + " clipped labels"));
}

// A label steps its font down for a long text, goes back to the screen's font for
// a short one, takes a font the screen sets anew as its design font, and a
// scrolling text keeps its font.
void TestTextsFit::fittingKeepsTheDesignFont()
{
    QWidget screen;
    QLabel *label = new QLabel(&screen);
    label->setGeometry(0, 0, 120, 24);
    QFont font("DejaVu Sans", 16);
    label->setFont(font);
    screen.show();
    auto drawn = [&] {
        screen.grab();
        return label->font().pointSize();
    };
    label->setText("SHORT");
    QCOMPARE(drawn(), 16);
    label->setText("ASSORBIMENTO MASSIMO");
    const int fitted = drawn();
    QVERIFY(fitted < 16);
    QVERIFY(TextFitter::fits(label, label->font()));
    font.setPointSize(fitted + 1);
    QVERIFY(!TextFitter::fits(label, font));
    label->setText("SHORT");
    QCOMPARE(drawn(), 16);
    font.setPointSize(12);
    label->setFont(font);
    QCOMPARE(drawn(), 12);
    // A word-wrapped label with the height for two lines wraps before it shrinks.
    label->setGeometry(0, 0, 120, 60);
    label->setWordWrap(true);
    label->setText("TEMPO RIMANENTE");
    QCOMPARE(drawn(), 12);
    label->setWordWrap(false);
    TextFitter::setScrolling(label, true);
    label->setText("ASSORBIMENTO MASSIMO MOTORE LAME     ");
    QCOMPARE(drawn(), 12);
}

// A label a few pixels too low for its text at the design font, or just high
// enough: whatever the height, the text it paints loses no row of ink at the top
// or the bottom (on pixels), and the label keeps its design font where it fits.
void TestTextsFit::fittedTextKeepsEveryRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wrap");
    const int top = int(Qt::AlignLeft | Qt::AlignTop);
    const int middle = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int bottom = int(Qt::AlignLeft | Qt::AlignBottom);
    QTest::newRow("round letters, top") << "PORTION PROCESSED" << top << false;
    QTest::newRow("tail, top") << "REQUESTED PORTION" << top << false;
    QTest::newRow("italian, top") << "PORZIONI LAVORATE" << top << false;
    QTest::newRow("title, middle") << "P1" << middle << false;
    QTest::newRow("descender, middle") << "Speed gp" << middle << false;
    QTest::newRow("caps, bottom") << "TIME LEFT" << bottom << false;
    QTest::newRow("two lines, top") << "PORZIONI RICHIESTE" << top << true;
}

void TestTextsFit::fittedTextKeepsEveryRow()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(bool, wrap);
    QWidget screen;
    QLabel *label = new QLabel(&screen);
    QFont font("DejaVu Sans", 16);
    label->setFont(font);
    label->setAlignment(Qt::Alignment(alignment));
    label->setWordWrap(wrap);
    label->setText(text);
    screen.resize(480, 272);
    screen.show();
    const QFontMetrics fm(font);
    const int width = wrap ? fm.horizontalAdvance(text) * 2 / 3 : fm.horizontalAdvance(text) + 4;
    const int lines = wrap ? 2 : 1;
    const int natural = lines * fm.lineSpacing();
    QSet<int> sizes;
    for (int height = natural / 2; height <= natural + 4; ++height) {
        label->setGeometry(0, 0, width, height);
        screen.grab();
        const QPair<int, int> lost = lostInkRows(label);
        QVERIFY2(lost.first == 0 && lost.second == 0,
                 qPrintable(QStringLiteral("height %1, %2 pt: %3 rows lost at the top, %4 at the bottom")
                                .arg(height)
                                .arg(label->font().pointSize())
                                .arg(lost.first)
                                .arg(lost.second)));
        sizes << label->font().pointSize();
    }
    // The heights ran from too low to enough: the font stepped down and came back.
    QVERIFY(sizes.contains(16));
    QVERIFY(sizes.size() > 1);
}

// A style sheet Qt cannot parse fails the test that shows it: run in a child
// process, the probe below fails with the parser's warning.
void TestTextsFit::unparsedStyleSheetFailsTheTest()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PANEL_STYLE_SHEET_PROBE", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"styleSheetProbe"});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAll();
    QVERIFY2(child.exitCode() != 0, out.constData());
    QVERIFY2(out.contains("FAIL!  : TestTextsFit::styleSheetProbe()"), out.constData());
    QVERIFY2(out.contains("QCssParser"), out.constData());
}

void TestTextsFit::styleSheetProbe()
{
    if (qEnvironmentVariableIsEmpty("PANEL_STYLE_SHEET_PROBE"))
        QSKIP("run by unparsedStyleSheetFailsTheTest");
    dropDebugLines();
    QLabel label;
    label.setStyleSheet("background-color: rgb(234, 230, 202,0%);");
    label.show();
    label.grab();
    keepDebugLines();
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    Application app(argc, argv);
    TestTextsFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textsfit.moc"
