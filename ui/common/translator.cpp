#include "translator.h"

#include "resourcepages.h"
#include "targetroot.h"
#include "utils.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QResource>
#include <QStringList>
#include <QTranslator>

namespace
{

// Point size of the shared application font; screens set their own sizes on copies.
const int kAppFontPointSize = 13;

const char *const kLanguagesDir = "/home/root/languages";
const char *const kInfoLangFile = "/home/root/languages/info_lang.txt";

struct ResourceFont {
    const char *path;
    const char *label;
};

// Registered in this order by LoadAllFontDataBase.
const ResourceFont kResourceFonts[] = {
    {"://font/VeraIt.ttf", "DEFAULT  family    "}, {"://font/DejaVuSans.ttf", "DEFAULT2 family    "},
    {"://font/cinese.ttf", "CINESE   family    "}, {"://font/osaka.unicode.ttf", "GIAPPONESE family  "},
    {"://font/georgia.ttf", "GEROGIANO family "},  {"://font/nepali.ttf", "NEPALESE family    "},
    {"://font/greco.ttf", "GRECO    family  "},
};

struct FontRule {
    const char *code;
    const char *family;
    const char *debugLine;
};

const FontRule kFontRules[] = {
    {"ja", "osaka_unicode", "Font da caricare : osaka_unicode"},
    {"zh", "TsangerYuYangT", "Font da caricare : TsangerYuYangT"},
    {"ka", "AcadNusx", "Font da caricare : AcadNusx"},
    {"ne", "Gotu", "Font da caricare : Gotu"},
    {"el", "SBL Greek", "Fond da caricare : SBL Greek"},
};

// A font compiled in uncompressed is registered from the program's own mapped
// data: nothing is copied, and only the pages that drawing touches are read.
int addResourceFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), int(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}

// One line of info_lang.txt: up to and including its line feed, decoded as UTF-8
// up to its first NUL byte, without any carriage return or line feed.
QString readInfoLine(QFile &file)
{
    const QByteArray raw = file.readLine();
    const int nul = raw.indexOf('\0');
    QString line = QString::fromUtf8(nul < 0 ? raw : raw.left(nul));
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    qDebug().noquote() << "lettura file:" << line;
    return line;
}

} // namespace

translator::translator(QObject *parent) : QObject(parent), fontToApp(appFont)
{
    appFont = QFont(FindFont("it"), -1, -1, false);
    appFont.setPointSize(kAppFontPointSize);
}

translator::~translator()
{
    if (t)
        QCoreApplication::removeTranslator(t.get());
}

void translator::insertFontSubstitutions()
{
    // The fonts compiled in come from free font packages; the names below are those
    // the language table and the screen designs use.
    QFont::insertSubstitutions("Bitstream Vera Sans", {"DejaVu Sans"});
    QFont::insertSubstitutions("TsangerYuYangT", {"WenQuanYi Micro Hei"});
    QFont::insertSubstitutions("TsangerYuYangT W01", {"WenQuanYi Micro Hei"});
    QFont::insertSubstitutions("osaka_unicode", {"VL Gothic"});
    QFont::insertSubstitutions("Georgia", {"DejaVu Serif"});
    QFont::insertSubstitutions("Gotu", {"Lohit Devanagari"});
    QFont::insertSubstitutions("SBL Greek", {"GFS Didot", "DejaVu Sans"});
    // DejaVu Sans draws the Georgian script.
    QFont::insertSubstitutions("AcadNusx", {"DejaVu Sans"});
    QFont::insertSubstitutions("Ubuntu", {"DejaVu Sans"});
    QFont::insertSubstitutions("OpenSymbol", {"DejaVu Sans"});
    QFont::insertSubstitutions("Courier 10 Pitch", {"DejaVu Sans Mono", "DejaVu Sans"});
}

void translator::LoadAllFontDataBase()
{
    const QString stars(33, QLatin1Char('*'));
    qDebug().noquote() << stars;
    qDebug().noquote() << " CARICAMENTO DATABASE DEI FONT   ";
    qDebug().noquote() << stars;
    qDebug().noquote() << " <<< FontDataBase >>> ";

    if (QFontDatabase::removeAllApplicationFonts())
        qDebug().noquote() << "rimossi eventuali font già presenti nel DataBase";
    else
        qDebug().noquote() << "nessun Font rimosso dal DataBase";

    for (const ResourceFont &font : kResourceFonts) {
        const int id = addResourceFont(QString::fromLatin1(font.path));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qDebug().noquote() << font.label << families.size();
        else
            qDebug().noquote() << font.label << families.size() << " --> " << families.first();
    }
    insertFontSubstitutions();

    // Every registration above emptied the font database, which reads all the
    // fonts again at its next use: that use is now, while start-up reads the
    // fonts anyway, rather than on the first screen. Then the pages the
    // reading touched go back; drawing brings in only those of its glyphs.
    QFontDatabase database;
    Q_UNUSED(database);
    releaseResourcePages(QStringLiteral(":/font"));
}

void translator::LoadInfoLang()
{
    qDebug().noquote() << "Verifico se il file info_lang.txt sotto /home/root/languages/ esiste";
    QFile file;
    if (!isRegularStoreFile(QString::fromLatin1(kInfoLangFile))) {
        qDebug().noquote() << "File non esiste!!!";
        return;
    }
    qDebug().noquote() << "File esiste!!!";
    qDebug().noquote() << "Apro il file!!!";
    openStoreFile(file, QString::fromLatin1(kInfoLangFile));

    while (file.isOpen() && !file.atEnd()) {
        QString line = readInfoLine(file);
        if (line.contains(QLatin1Char('#')))
            continue;
        if (!line.contains(QLatin1Char('>')))
            continue;
        const QString qmFile = line.remove(QLatin1Char('>'));

        QString name = readInfoLine(file);
        if (!name.contains(QLatin1String(">>")))
            continue;
        Lingue.append(InfoLang{qmFile, name.remove(QLatin1String(">>"))});
    }
    qDebug().noquote() << "Chiudo il file!!";
    file.close();
}

QString translator::FindFont(QString name)
{
    const QString stars(52, QLatin1Char('*'));
    qDebug().noquote() << stars;
    qDebug().noquote() << "Font da trovare per lingua :  --->>>>  " << name;
    qDebug().noquote() << stars;

    // The language code is what follows the last "_" ("danese_da" must not match
    // "ne" through its word part).
    QString code = name;
    code.remove(QLatin1String(".qm"));
    code = code.mid(code.lastIndexOf(QLatin1Char('_')) + 1);

    for (const FontRule &rule : kFontRules) {
        if (code == QLatin1String(rule.code)) {
            qDebug().noquote() << rule.debugLine;
            return QString::fromLatin1(rule.family);
        }
    }
    qDebug().noquote() << "Font da caricare : DejaVu Sans";
    return QStringLiteral("DejaVu Sans");
}

void translator::LoadLanguage(QString name)
{
    qDebug().noquote() << "------------------------------";
    qDebug().noquote() << "----- CARICAMENTO LINGUA -----";
    qDebug().noquote() << "------------------------------";
    qDebug().noquote() << " ";
    qDebug().noquote() << " lingua da caricare >> " << name;

    const QStringList parts = name.split(QLatin1Char('_'));
    QLocale locale = QLocale::c();
    if (parts.size() > 1) {
        qDebug().noquote() << " iso 639 trovato" << name;
        locale = QLocale(parts.at(1));
    } else {
        qDebug().noquote() << " ERRORE iso 639 non trovato " << name;
    }

    qDebug().noquote() << "<<<< caricamento traduttore  >>>>";
    // The new translation is loaded beside the installed one, which stays in place
    // when the load fails.
    auto fresh = std::make_unique<QTranslator>();
    qDebug().noquote() << "Caricamento traduttore";
    res = fresh->load(name, targetPath(QString::fromLatin1(kLanguagesDir)));
    qDebug().noquote() << " - " << name << (res ? " CARICATO" : " NON CARICATO");

    if (res) {
        qDebug().noquote() << "<<<< locale info >>>>";
        qDebug().noquote() << "  locale string  : " << QLocale::languageToString(locale.language());
        qDebug().noquote() << "  locale country : " << QLocale::countryToString(locale.country());

        appFont = QFont(FindFont(name), -1, -1, false);
        appFont.setPointSize(kAppFontPointSize);
        QApplication::setFont(appFont);
        qDebug().noquote() << "<<<< font impostato info >>>>";
        qDebug().noquote() << "font family da impostare" << appFont.family();
        qDebug().noquote() << " ---> QApplication font installato : " << QApplication::font().family();

        if (t) {
            qDebug().noquote() << " !! Traduttore non vuoto --> vado ad eliminare il precdente";
            const bool removed = QCoreApplication::removeTranslator(t.get());
            qDebug().noquote() << "Eliminazione eseguita ? " << (removed ? "true" : "false");
        }
        t = std::move(fresh);
        QCoreApplication::installTranslator(t.get());
        qDebug().noquote() << "Traduttore INSTALLATO!!!!";
    }
    qDebug().noquote() << " ";
}
