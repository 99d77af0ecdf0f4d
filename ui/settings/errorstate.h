#ifndef ERRORSTATE_H
#define ERRORSTATE_H

#include <QWidget>
#include <string>
#include <vector>

namespace Ui
{
class ErrorState;
}

// Error history: the controller error codes from 1 on, six at a time, each with
// its description, its consecutive count ("Act.") and its total ("Tot."), as the
// error table held them when the screen opened. Saves the totals and the error
// log to the USB stick; with advanced-user access, "Delete Blocking Error" clears
// the consecutive counts.
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorState(QWidget *parent = nullptr);
    ~ErrorState() override;

    void populateList();
    void changeFont();

public slots:
    void on_saveToCSV_clicked();
    void on_undo_clicked();
    void on_saveToCSV_2_clicked();
    void on_up_arrow_clicked();
    void on_down_arrow_clicked();
    void changeEvent(QEvent *e) override;

private:
    static const int ROWS = 6;
    // listInfo from the error table: per code from 1 on its text, total and
    // consecutive count.
    void takeSnapshot();

    Ui::ErrorState *ui;
    int idxList = 0;
    std::vector<std::string> listInfo;
};

#endif // ERRORSTATE_H
