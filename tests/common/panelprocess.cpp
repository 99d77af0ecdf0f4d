/*
 * Starts the operator-panel program as a child process with TARGET_ROOT set to the test root and
 * its merged output logged under that root. It drives the program from outside with xdotool on the
 * given X display. formGeometry reads a screen's .ui form to find a widget's rectangle, which
 * touch and press aim at. The free functions grab the test process's own primary screen, compare
 * images by the share of matching pixels, and poll conditions while serving events.
 */
#include "panelprocess.h"

#include "testroot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QVector>
#include <QXmlStreamReader>

PanelProcess::PanelProcess(const TestRoot &root, const QString &d)
    : rootPath(root.root()), display(d), logFile(root.path("/tmp/operator-panel.log"))
{
    // The log's folder must exist before the program's output can be written there.
    QDir().mkpath(root.path("/tmp"));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logFile);
}

PanelProcess::~PanelProcess()
{
    stop();
}

QString PanelProcess::binary()
{
    // The path is fixed at build time by PANEL_BINARY_DIR.
    return QStringLiteral(PANEL_BINARY_DIR "/operator-panel");
}

bool PanelProcess::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARGET_ROOT", rootPath);
    // An empty display means offscreen. Otherwise the program uses xcb on that display.
    if (display.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
    }
    process.setProcessEnvironment(env);
    process.start(binary(), QStringList());
    // True once the process has started within 30 s, not when its screens are up.
    return process.waitForStarted(30000);
}

void PanelProcess::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Asks politely first and allows 30 s, then kills the process and waits up to 3 s more.
    process.terminate();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

bool PanelProcess::isRunning() const
{
    return process.state() == QProcess::Running;
}

QByteArray PanelProcess::output() const
{
    QFile f(logFile);
    // Empty while the log cannot be opened, for example before start.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool PanelProcess::xdotool(const QStringList &args) const
{
    QProcess x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // xdotool acts on the same display the program draws on.
    env.insert("DISPLAY", display);
    x.setProcessEnvironment(env);
    x.start("xdotool", args);
    // Success needs a normal exit with code 0 within 30 s.
    return x.waitForFinished(30000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
}

bool PanelProcess::touch(QPoint p) const
{
    // Moves and clicks button 1 in one xdotool call.
    return xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

bool PanelProcess::touch(const QString &form, const QString &widget) const
{
    const QRect r = formGeometry(form, widget);
    // An unknown form or widget gives an empty rectangle, so nothing is touched.
    return !r.isEmpty() && touch(r.center());
}

bool PanelProcess::press(const QString &form, const QString &widget) const
{
    const QPoint p = formGeometry(form, widget).center();
    // A missing widget gives QRect(), whose center is (0,0), a null point, so nothing is pressed.
    return !p.isNull() && xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "mousedown", "1"});
}

bool PanelProcess::release() const
{
    return xdotool({"mouseup", "1"});
}

QRect PanelProcess::formGeometry(const QString &form, const QString &widget)
{
    // Reads the form from the source tree named by PANEL_SOURCE_DIR.
    QFile f(QStringLiteral(PANEL_SOURCE_DIR "/forms/") + form + ".ui");
    if (!f.open(QIODevice::ReadOnly))
        return QRect();
    QXmlStreamReader xml(&f);
    // Open <widget> elements with their geometry (null until read); the form's
    // own widget is the window and adds no offset.
    QVector<QRect> open;
    // Runs parallel to `open`. Each widget takes only the first geometry rect found while it is
    // open.
    QVector<bool> hasGeometry;
    // This is the 1-based nesting depth of the named widget, or -1 until it is seen.
    int foundDepth = -1;
    QString property;
    QRect rect;
    QString field;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringRef tag = xml.name();
            if (tag == QLatin1String("widget")) {
                open << QRect();
                hasGeometry << false;
                if (xml.attributes().value("name") == widget)
                    foundDepth = open.size();
            } else if (tag == QLatin1String("property")) {
                property = xml.attributes().value("name").toString();
            } else if (tag == QLatin1String("rect") && property == QLatin1String("geometry") && !open.isEmpty()
                       && !hasGeometry.last()) {
                rect = QRect();
            } else if (property == QLatin1String("geometry")
                       && (tag == QLatin1String("x") || tag == QLatin1String("y") || tag == QLatin1String("width")
                           || tag == QLatin1String("height"))) {
                // readElementText consumes the end tag, so the end-element branch never sees these
                // four tags.
                const int v = xml.readElementText().toInt();
                if (tag == QLatin1String("x"))
                    rect.moveLeft(v);
                else if (tag == QLatin1String("y"))
                    rect.moveTop(v);
                else if (tag == QLatin1String("width"))
                    rect.setWidth(v);
                else
                    rect.setHeight(v);
            }
        } else if (xml.isEndElement()) {
            const QStringRef tag = xml.name();
            if (tag == QLatin1String("rect") && property == QLatin1String("geometry") && !open.isEmpty()
                && !hasGeometry.last()) {
                open.last() = rect;
                hasGeometry.last() = true;
            } else if (tag == QLatin1String("property")) {
                property.clear();
                // The result is returned when a property of the named widget ends after its
                // geometry was read.
                if (foundDepth == open.size() && hasGeometry.last()) {
                    QRect r = open.last();
                    // For example, open = [window, frame at (10,20), button (5,5,40,30)] adds only
                    // the frame's offset, giving (15,25,40,30).
                    for (int i = 1; i + 1 < open.size(); ++i) // skip the window itself
                        r.translate(open[i].topLeft());
                    return r;
                }
            } else if (tag == QLatin1String("widget")) {
                open.removeLast();
                hasGeometry.removeLast();
            }
        }
    }
    // Returns empty when the widget or its geometry was never reached.
    return QRect();
}

QImage grabScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Grabbing window 0 captures the whole screen. With no primary screen the result is a null
    // image.
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

QImage settledScreen()
{
    QImage last = grabScreen();
    // Runs up to 20 rounds of 150 ms, about 3 s. It returns once two consecutive grabs differ in
    // under 1% of their pixels.
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(150);
        const QImage now = grabScreen();
        if (differingShare(now, last) < 0.01)
            return now;
        last = now;
    }
    return last;
}

void saveScreen(const QString &name)
{
    grabScreen().save(testOutputDir() + "/" + name + ".png");
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        // The condition is checked before each timeout check and again after every 100 ms wait.
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(100);
    }
    return true;
}

double differingShare(const QImage &a, const QImage &b)
{
    // A null first image or a size mismatch counts as entirely different.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differ = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        // A pixel differs when any channel differs by more than 24. For example, red 100 against
        // 125 counts, but 100 against 124 does not.
        for (int col = 0; col < x.width(); ++col)
            if (qAbs(qRed(p[col]) - qRed(q[col])) > 24 || qAbs(qGreen(p[col]) - qGreen(q[col])) > 24
                || qAbs(qBlue(p[col]) - qBlue(q[col])) > 24)
                ++differ;
    }
    return double(differ) / (double(x.width()) * x.height());
}

double colourShare(const QImage &image, QColor colour)
{
    if (image.isNull())
        return 0.0;
    const QImage x = image.convertToFormat(QImage::Format_RGB32);
    qint64 close = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            if (qAbs(qRed(p[col]) - colour.red()) <= 8 && qAbs(qGreen(p[col]) - colour.green()) <= 8
                && qAbs(qBlue(p[col]) - colour.blue()) <= 8)
                ++close;
    }
    return double(close) / (double(x.width()) * x.height());
}
