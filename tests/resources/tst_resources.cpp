// The picture set: every picture the screens name loads from the resources,
// every ":/icon/..." or ":/image/..." written in the program's sources exists,
// and a contact sheet of the whole set is drawn for people to look at.

#include <QtTest>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

#include "testroot.h"

namespace {

// Every picture the screens name, under the resource path they use.
const char *const kPictures[] = {
    ":/icon/110_to_230Hz.png", ":/icon/230_to_110Hz.png", ":/icon/50_to_60Hz.png",
    ":/icon/60_to_50Hz.png", ":/icon/add_3D_120.png", ":/icon/affspeed.gif",
    ":/icon/cancel_3D_120.png", ":/icon/clean_120.png", ":/icon/clean_120_custom_negative.png",
    ":/icon/cups_lock_3D_120.png", ":/icon/cutclean.gif", ":/icon/cutspeed.gif",
    ":/icon/delete_3D_120.png", ":/icon/down_3D_120.png", ":/icon/down_3D_120_green.png",
    ":/icon/down_arrow_small.png", ":/icon/edit_3D_120.png", ":/icon/energysaver_3D_120.png",
    ":/icon/error_state.png", ":/icon/home_120.png", ":/icon/info.png",
    ":/icon/key_left_3D_120.png", ":/icon/key_right_3D_120.png", ":/icon/lama.gif",
    ":/icon/left_3D_120.png", ":/icon/left_arrow_small.png", ":/icon/memory_3D_120.png",
    ":/icon/montare_120.png", ":/icon/multi_function_3D_120.png", ":/icon/ok_3D_120.png",
    ":/icon/pause_3D_120.png", ":/icon/play_3D_120.png", ":/icon/recipe.png",
    ":/icon/release.png", ":/icon/reload_3D_120.gif", ":/icon/reload_3D_120.png",
    ":/icon/right_3D_120.png", ":/icon/save_3D_120.png", ":/icon/search.png",
    ":/icon/search_3D_120.png", ":/icon/set_time.png", ":/icon/setting_3_120.png",
    ":/icon/star_120.png", ":/icon/star_3D_120.png", ":/icon/stop_3D_120.png",
    ":/icon/tree.png", ":/icon/up_3D_120.png", ":/icon/up_3D_120_green.png",
    ":/icon/up_arrow_small.png", ":/icon/whipping.png", ":/icon/wifi.png",
    ":/icon/wifi_ko.png",
    ":/image/advanced_emulsion.png", ":/image/advanced_emulsion_disable.png",
    ":/image/advanced_emulsion_left.png", ":/image/advanced_emulsion_left_disable.png",
    ":/image/arrow_speed.png", ":/image/arrow_time.png", ":/image/bicchiere_big.png",
    ":/image/black_arrow_circle.png", ":/image/blade.png", ":/image/button_band.png",
    ":/image/circle_arrow.png", ":/image/circle_arrow_white.png", ":/image/fullglass.png",
    ":/image/glass presence.gif", ":/image/glass_filter.gif", ":/image/glass_small.png",
    ":/image/ice_cube.png", ":/image/left_arrow.png", ":/image/machine open.gif",
    ":/image/new state.gif", ":/image/oring presence.gif", ":/image/porzione_1px.png",
    ":/image/porzione_1px_cut.png", ":/image/porzione_1px_whip.png",
    ":/image/pression_air_flow.png", ":/image/pression_icon.png", ":/image/pression_inflate.png",
    ":/image/pression_none.png", ":/image/pression_vacum.png", ":/image/shaft+blade.png",
    ":/image/sm_bl_1.png", ":/image/sm_bl_2.png", ":/image/sm_bl_3.png", ":/image/sm_bl_4.png",
    ":/image/sm_bl_5.png", ":/image/sm_bl_6.png", ":/image/sm_bl_7.png", ":/image/time.png",
    ":/image/too_much.png", ":/image/weight.png",
};

// Builds a new QStringList from the fixed table on each call, so data rows, the stray check and
// the contact sheet all walk the same entries in the same order; table order decides row order and
// grid position.
QStringList pictures()
{
    QStringList list;
    for (const char *p : kPictures)
        list << QString::fromLatin1(p);
    return list;
}

// Animations are recognised only by a ".gif" suffix, in any letter case, so "x.GIF" counts while a
// GIF under another suffix goes through QImage as a still.
bool isAnimation(const QString &path)
{
    return path.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
}

// First frame of an animation, or the picture itself.
QImage load(const QString &path)
{
    // Stills go straight to QImage, which yields a null image for a missing or undecodable file,
    // so callers test isNull rather than an error code.
    if (!isAnimation(path))
        return QImage(path);
    QMovie movie(path);
    // An invalid movie or a failed seek returns a null image, so a broken animation fails the same
    // isNull checks as a broken still.
    if (!movie.isValid() || !movie.jumpToFrame(0))
        return QImage();
    return movie.currentImage();
}

// The resource paths of pictures written in one source text: plain strings,
// style sheets (url(...)), .ui icon sets, and the "qrc:/" and "://" spellings.
QStringList picturePaths(const QString &text)
{
    // Static so the pattern is compiled once for every file scanned. The optional "qrc" and ":/+"
    // accept ":/", "qrc:/" and "://". Capture 1 is the folder and capture 2 the name, matched
    // lazily up to the first picture suffix and stopped by quotes, parentheses, angle brackets,
    // line breaks or backslashes. Spaces are allowed, so "machine open.gif" stays one match, and
    // any other folder such as a font folder is skipped.
    static const QRegularExpression re(
        QStringLiteral("(?:qrc)?:/+(icon|image)/([^\"'()<>\\n\\r\\\\]*?\\.(?:png|gif|jpg|jpeg|svg))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Each spelling is normalised to ":/folder/name", e.g. "qrc:/image/time.png" becomes
        // ":/image/time.png", so results compare directly with the table and QFile::exists.
        // Repeats are kept, one entry per occurrence.
        found << QStringLiteral(":/%1/%2").arg(m.captured(1), m.captured(2));
    }
    return found;
}

} // namespace

// QTest runs the private slots in declaration order, calling each test once per row its _data
// companion adds.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedPictureLoads_data();
    void everyNamedPictureLoads();
    void animationsHaveSeveralFrames();
    void picturesShownUnscaledHaveTheirSize_data();
    void picturesShownUnscaledHaveTheirSize();
    void resourcesHoldNothingElse();
    void pathsAreFoundInSources_data();
    void pathsAreFoundInSources();
    void everyPictureInTheSourcesExists();
    void deviceLogoIsThere();
    void contactSheet();
};

// One row per table entry, named by the path itself, so a failure report names the picture.
void TestResources::everyNamedPictureLoads_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &p : pictures())
        QTest::newRow(qPrintable(p)) << p;
}

void TestResources::everyNamedPictureLoads()
{
    QFETCH(QString, path);
    // Existence is checked before loading so a missing file and an undecodable one give different
    // messages.
    QVERIFY2(QFile::exists(path), qPrintable(path + " is not in the resources"));
    const QImage img = load(path);
    QVERIFY2(!img.isNull(), qPrintable(path + " does not load"));
    QVERIFY(img.width() > 0 && img.height() > 0);
}

void TestResources::animationsHaveSeveralFrames()
{
    // Walks the table in one test rather than rows, so the first failing GIF stops the test and
    // later animations go unchecked.
    for (const QString &p : pictures()) {
        if (!isAnimation(p))
            continue;
        QMovie movie(p);
        QVERIFY2(movie.isValid(), qPrintable(p));
        // Fewer than three frames fails, so a two-frame GIF is rejected.
        QVERIFY2(movie.frameCount() >= 3, qPrintable(p + ": " + QString::number(movie.frameCount()) + " frames"));
        // The frames differ: the animation shows a movement, not one still.
        QVERIFY(movie.jumpToFrame(0));
        // Frames are converted to one format before comparing, so equality depends on pixels
        // rather than on how each frame is stored.
        const QImage first = movie.currentImage().convertToFormat(QImage::Format_ARGB32);
        bool moved = false;
        // Stops at the first frame that differs from frame 0; if frames 0 to 2 match and frame 3
        // differs, the loop runs for i = 1, 2, 3.
        for (int i = 1; i < movie.frameCount() && !moved; ++i) {
            QVERIFY(movie.jumpToFrame(i));
            moved = movie.currentImage().convertToFormat(QImage::Format_ARGB32) != first;
        }
        QVERIFY2(moved, qPrintable(p + " does not move"));
    }
}

void TestResources::picturesShownUnscaledHaveTheirSize_data()
{
    // Pictures the screens show at their own size, or tile as a background:
    // exact sizes where the drawing lines up with other widgets, bounds where
    // the picture must stay clear of a caption band or fit its label.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("exact");
    QTest::addColumn<QSize>("atMost");
    // A default QSize is invalid, so "any" switches off that kind of check; each row sets exactly
    // one of exact or atMost.
    const QSize any;
    QTest::newRow("caption band") << QStringLiteral(":/image/button_band.png") << QSize(130, 32) << any;
    QTest::newRow("emulsion row down") << QStringLiteral(":/image/advanced_emulsion.png") << QSize(335, 51) << any;
    QTest::newRow("emulsion row down off") << QStringLiteral(":/image/advanced_emulsion_disable.png") << QSize(335, 51) << any;
    QTest::newRow("emulsion row up") << QStringLiteral(":/image/advanced_emulsion_left.png") << QSize(335, 51) << any;
    QTest::newRow("emulsion row up off") << QStringLiteral(":/image/advanced_emulsion_left_disable.png") << QSize(335, 51) << any;
    QTest::newRow("segment milling") << QStringLiteral(":/image/porzione_1px.png") << QSize(99, 1) << any;
    QTest::newRow("segment cutting") << QStringLiteral(":/image/porzione_1px_cut.png") << QSize(99, 1) << any;
    QTest::newRow("segment whipping") << QStringLiteral(":/image/porzione_1px_whip.png") << QSize(99, 1) << any;
    QTest::newRow("glass standard") << QStringLiteral(":/image/glass_small.png") << QSize(161, 265) << any;
    QTest::newRow("glass big") << QStringLiteral(":/image/bicchiere_big.png") << QSize(161, 265) << any;
    QTest::newRow("speed arrow") << QStringLiteral(":/image/arrow_speed.png") << QSize(35, 120) << any;
    QTest::newRow("full glass") << QStringLiteral(":/image/fullglass.png") << any << QSize(160, 221);
    QTest::newRow("info tile") << QStringLiteral(":/icon/info.png") << any << QSize(124, 72);
    QTest::newRow("wifi tile") << QStringLiteral(":/icon/wifi.png") << any << QSize(124, 72);
    QTest::newRow("energy tile") << QStringLiteral(":/icon/energysaver_3D_120.png") << any << QSize(124, 72);
    QTest::newRow("tree tile") << QStringLiteral(":/icon/tree.png") << any << QSize(124, 72);
    QTest::newRow("success star") << QStringLiteral(":/icon/star_3D_120.png") << any << QSize(124, 124);
}

void TestResources::picturesShownUnscaledHaveTheirSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, exact);
    QFETCH(QSize, atMost);
    const QImage img = load(path);
    QVERIFY(!img.isNull());
    // QCOMPARE prints both sizes on mismatch, so the report shows the actual size.
    if (exact.isValid())
        QCOMPARE(img.size(), exact);
    if (atMost.isValid())
        QVERIFY2(img.width() <= atMost.width() && img.height() <= atMost.height(),
                 qPrintable(QStringLiteral("%1 is %2 x %3").arg(path).arg(img.width()).arg(img.height())));
}

void TestResources::resourcesHoldNothingElse()
{
    // A picture in the resources that no screen names is a misspelling waiting to happen.
    const QSet<QString> named = [] { const QStringList l = pictures(); return QSet<QString>(l.begin(), l.end()); }();
    QStringList stray;
    for (const QString &dir : {QStringLiteral(":/icon"), QStringLiteral(":/image")}) {
        // With Subdirectories, files in nested folders are also reported, since no table entry has
        // a nested path. QDirIterator returns paths joined to ":/icon" or ":/image", the same
        // spelling as the table.
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (!named.contains(p))
                stray << p;
        }
    }
    // All strays are gathered before failing so one run lists every extra file.
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(", ")));
}

void TestResources::pathsAreFoundInSources_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // Each row pairs a source snippet with the normalised paths expected from it, in order.
    QTest::newRow("c++ string") << QStringLiteral("ui->label->setPixmap(QPixmap(\":/icon/home_120.png\"));")
                                << QStringList{":/icon/home_120.png"};
    QTest::newRow("style sheet") << QStringLiteral("background-image: url(:/image/button_band.png);\\ncolor: red;")
                                 << QStringList{":/image/button_band.png"};
    // The picture appears twice and both are expected; the .qrc path in the attribute is not
    // matched because no ":/" precedes a picture folder there.
    QTest::newRow("ui icon set") << QStringLiteral("<iconset resource=\"../resources/pictures.qrc\"><normaloff>:/icon/ok_3D_120.png</normaloff>:/icon/ok_3D_120.png</iconset>")
                                 << QStringList{":/icon/ok_3D_120.png", ":/icon/ok_3D_120.png"};
    QTest::newRow("name with a space") << QStringLiteral("DisplayError(msg, \":/image/machine open.gif\", true);")
                                       << QStringList{":/image/machine open.gif"};
    QTest::newRow("qrc url") << QStringLiteral("QUrl(\"qrc:/image/time.png\")") << QStringList{":/image/time.png"};
    QTest::newRow("double slash") << QStringLiteral("QPixmap(\"://icon/info.png\")") << QStringList{":/icon/info.png"};
    QTest::newRow("two on a line") << QStringLiteral("a(\":/icon/up_3D_120.png\"); b(\":/icon/down_3D_120.png\");")
                                   << QStringList{":/icon/up_3D_120.png", ":/icon/down_3D_120.png"};
    // An empty expected list checks that only the icon and image folders count.
    QTest::newRow("fonts are not pictures") << QStringLiteral("\":/font/VeraIt.ttf\"") << QStringList{};
}

void TestResources::pathsAreFoundInSources()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // Comparing lists checks order and repeats as well as content.
    QCOMPARE(picturePaths(text), expected);
}

void TestResources::everyPictureInTheSourcesExists()
{
    // PANEL_SOURCE_DIR must expand to a string literal, since it is also joined to literals in the
    // message further down.
    const QDir source(QStringLiteral(PANEL_SOURCE_DIR));
    // Each area pairs a folder under the source root with the file patterns scanned in it.
    struct Area { QString dir; QStringList patterns; };
    const QList<Area> areas = {
        {QStringLiteral("forms"), {QStringLiteral("*.ui")}},
        {QStringLiteral("core"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
        {QStringLiteral("stores"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
        {QStringLiteral("link"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
        {QStringLiteral("remote"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
        {QStringLiteral("ui"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
        {QStringLiteral("platform"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
    };
    QStringList missing;
    int files = 0, uses = 0;
    for (const Area &area : areas) {
        const QString dir = source.filePath(area.dir);
        // Absent folders are skipped rather than failed; only finding no files at all fails the
        // test.
        if (!QFileInfo(dir).isDir())
            continue;
        QDirIterator it(dir, area.patterns, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            // An unreadable file fails at once instead of counting as a file with no pictures.
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
            ++files;
            // Contents are decoded as UTF-8; every match counts as a use, repeats included.
            for (const QString &p : picturePaths(QString::fromUtf8(f.readAll()))) {
                ++uses;
                // A use is missing when the resource is absent or does not decode; the report
                // names it with the source file relative to the root, e.g. ":/icon/x.png in
                // forms/main.ui".
                if (!QFile::exists(p) || load(p).isNull())
                    missing << QStringLiteral("%1 in %2").arg(p, source.relativeFilePath(file));
            }
        }
    }
    // The totals make a scan that found too little visible in the log.
    qDebug() << "pictures named in" << files << "source files:" << uses;
    // Guards against a wrong source root, which would otherwise leave the missing list empty and
    // pass.
    QVERIFY2(files > 0, "no sources found under " PANEL_SOURCE_DIR);
    QVERIFY2(missing.isEmpty(), qPrintable("missing pictures: " + missing.join("; ")));
}

void TestResources::deviceLogoIsThere()
{
    // The splash and screen-saver logo is a file of the machine, not a resource;
    // the run command copies this one under the target root.
    const QImage logo(QStringLiteral(PANEL_SOURCE_DIR "/resources/device/logo.png"));
    // Loaded by file path in the source tree, not from ":/", so the file must be on disk when the
    // test runs.
    QVERIFY(!logo.isNull());
    QCOMPARE(logo.size(), QSize(480, 272));
}

void TestResources::contactSheet()
{
    // Every picture on a grid, once on the black of most screens and once on the
    // beige of the older pages; animations show their first and middle frames.
    const QStringList all = pictures();
    // Rows round up: 90 entries, for instance, would give (90 + 7) / 8 = 12 rows, the last holding
    // 2.
    const int cellW = 150, cellH = 118, cols = 8;
    const int rows = (all.size() + cols - 1) / cols;
    // Two sheets come from one loop; the background's lightness picks the caption colour and the
    // file name.
    for (const QColor &bg : {QColor(0, 0, 0), QColor(234, 230, 202)}) {
        QImage sheet(cols * cellW, rows * cellH, QImage::Format_RGB32);
        sheet.fill(bg);
        QPainter p(&sheet);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        for (int i = 0; i < all.size(); ++i) {
            const QRect cell((i % cols) * cellW, (i / cols) * cellH, cellW, cellH);
            p.setPen(QColor(90, 90, 90));
            // Shrunk by one pixel so the outline of a one-pixel pen stays inside the cell instead
            // of touching the next one.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            QList<QImage> frames;
            if (isAnimation(all[i])) {
                QMovie movie(all[i]);
                // Return values are ignored: a broken GIF leaves null frames, which draw nothing,
                // and the load tests report the fault.
                movie.jumpToFrame(0);
                frames << movie.currentImage();
                // The middle frame is frameCount() / 2, e.g. frame 5 of 10.
                movie.jumpToFrame(movie.frameCount() / 2);
                frames << movie.currentImage();
            } else {
                frames << QImage(all[i]);
            }
            // The inner width of 150 minus 4 pixels each side, 142, is split among frames: 142 for
            // a still, 71 per frame for an animation.
            const int slotW = (cellW - 8) / frames.size();
            for (int f = 0; f < frames.size(); ++f) {
                const QImage &img = frames[f];
                QSize s = img.size();
                // Only pictures wider than the slot less 4 or taller than 94 pixels (118 less the
                // 24-pixel caption strip) shrink, keeping aspect; a 335 x 51 row in a still's slot
                // becomes 138 x 21, while smaller pictures keep their own size.
                if (s.width() > slotW - 4 || s.height() > cellH - 24)
                    s.scale(slotW - 4, cellH - 24, Qt::KeepAspectRatio);
                // A 99 x 1 segment is not scaled, then stretched to 99 x 6.
                if (s.height() < 6) // the one-pixel segments, drawn as a short band
                    s.setHeight(6);
                // Centred horizontally in the frame's slot and vertically in the picture area
                // above the caption strip.
                const QRect target(cell.x() + 4 + f * slotW + (slotW - s.width()) / 2,
                                   cell.y() + 4 + (cellH - 24 - s.height()) / 2, s.width(), s.height());
                p.drawImage(target, img);
            }
            // Black has lightness 0, the beige well above 128, so captions are light grey on black
            // and dark grey on beige.
            p.setPen(bg.lightness() < 128 ? QColor(200, 200, 200) : QColor(40, 40, 40));
            // The caption is the file name after the last '/', in a 16-pixel strip just above the
            // cell's bottom edge.
            p.drawText(QRect(cell.x(), cell.bottom() - 18, cellW, 16), Qt::AlignCenter,
                       all[i].mid(all[i].lastIndexOf('/') + 1));
        }
        // Ending the painter finishes all drawing on the image before it is saved.
        p.end();
        const QString name = bg.lightness() < 128 ? "pictures-on-black.png" : "pictures-on-beige.png";
        // Written under testOutputDir(); a failed write fails the test.
        QVERIFY(sheet.save(QDir(testOutputDir()).filePath(name)));
    }
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
