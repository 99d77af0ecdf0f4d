#ifndef CLEANING_H
#define CLEANING_H

#include <QWidget>

namespace Ui
{
class Cleaning;
}

// The cleaning menu: REMOVE THE BLADES opens the guided blade release, AIR
// CIRCUIT purges the air duct for as long as its message is up, AUTO CLEAN asks
// for the glass behind the machine and opens the automatic cleaning set-up.
class Cleaning : public QWidget
{
    Q_OBJECT

public:
    explicit Cleaning(QWidget *parent = nullptr);
    ~Cleaning() override;

    void changeFont();

public slots:
    void release_clicked();
    void cleanfast_clicked();
    void customclean_clicked();
    void on_return_home_clicked();
    void closeWin();
    void changeEvent(QEvent *event) override;

private:
    Ui::Cleaning *ui;
};

#endif // CLEANING_H
