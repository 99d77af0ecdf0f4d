#ifndef LANGUAGELIST_H
#define LANGUAGELIST_H

#include <QDialog>
#include <QDir>
#include <QString>
#include <QStringList>

namespace Ui
{
class LanguageList;
}

// The language chooser: lists the translations in /home/root/languages/ four rows
// at a time, each under its own name and in a font for its script, marks the
// stored language, stores a tapped row at once and, on leaving, loads the chosen
// language and publishes it in exit_file_name_lang_global.
class LanguageList : public QDialog
{
    Q_OBJECT

public:
    explicit LanguageList(QWidget *parent = nullptr, bool firstStart = false);
    ~LanguageList() override;

    void populateList();
    void loadLanguage(const QString &name);

public slots:
    void reloadList();
    // Replaces the translation file name in *file_qm by the language's own name
    // from info_lang.txt and puts its font family in *font; false when not listed.
    bool FindIdioma(QString *file_qm, QString *font);
    void settingvalueshow_clicked();

private slots:
    void on_pushButton_4_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();

private:
    Ui::LanguageList *ui;
    QStringList language;
    QDir directory;
    int idxList = 0;
    QString step_1_filename;
    QString step_2_filename;
    QString step_3_filename;
    QString step_4_filename;
    QString exit_file_name;
    // The language in use when the chooser opened; kept when the chosen one does
    // not load.
    QString languageAtOpen;
};

#endif
