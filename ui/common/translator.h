#ifndef TRANSLATOR_H
#define TRANSLATOR_H

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QTranslator;

// One language of info_lang.txt: the translation file as the chooser lists it
// (".qm" included) and the language's own name, in its own script.
struct InfoLang {
    QString qm_file;
    QString idioma;
};

// The one translator of the program (global `transLanguage`): the installed Qt
// translation, the application font of the current language and the list of the
// languages' display names.
class translator : public QObject
{
    Q_OBJECT
public:
    explicit translator(QObject *parent = nullptr);
    ~translator() override;

    // Replaces the application fonts by the seven fonts compiled into the program
    // and maps the family names the screens ask for to families that exist.
    void LoadAllFontDataBase();
    // Appends the entries of /home/root/languages/info_lang.txt to Lingue.
    void LoadInfoLang();
    // Font family for a language name ("greco_el") or translation file name
    // ("greco_el.qm"), chosen by the language code after the last "_".
    QString FindFont(QString name);
    // Loads /home/root/languages/<name>.qm; only when it loads, it replaces the
    // installed translation and the application font (every open screen then gets
    // a LanguageChange event). A failed load keeps the current language.
    void LoadLanguage(QString name);

    // Families the screens' designs name and families the language table returns,
    // with the installed families that stand for them.
    static void insertFontSubstitutions();

    // Result of the last load attempt of LoadLanguage.
    bool res = false;
    // Application font of the current language, 13 points. Read-only: a screen
    // copies it and sets its own sizes on the copy, so no screen's sizes leak
    // into the next one.
    const QFont &fontToApp;
    QList<InfoLang> Lingue;

private:
    QFont appFont;
    std::unique_ptr<QTranslator> t;
};

#endif
