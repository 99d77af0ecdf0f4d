#ifndef TUTORIALLIST_H
#define TUTORIALLIST_H

#include <QDir>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Ui
{
class TutorialList;
}

// The tutorial animations of the current language on the memory card
// ("/mnt/mmc-memory/tutorials/<language>/*.gif"), four names at a time, sorted
// without regard to case; the search keeps the names that begin with a typed
// text. A first touch selects a row (a long name scrolls), a second one plays it.
class TutorialList : public QWidget
{
    Q_OBJECT

public:
    explicit TutorialList(QWidget *parent = nullptr);
    ~TutorialList() override;

    void populateList();
    void changeFont();

public slots:
    void on_pushButton_4_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void settingvalueshow_clicked();
    void settingvaluehide_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_7_clicked();
    void reloadList();
    void on_pushButton_8_clicked();
    void changeEvent(QEvent *e) override;

private:
    static const int ROWS = 4;
    static QString displayName(const QString &file);
    // The shown rows get their names again (without the blanks of scrolling).
    void showNames();
    void stopScrolling();

    Ui::TutorialList *ui;
    QStringList tutorial;
    QDir directory;
    int idxList = 0;
    QString tutorialSearchStr;
    int pervTutorialClick = -1;
};

#endif // TUTORIALLIST_H
