#ifndef MOREINFO_H
#define MOREINFO_H

#include <QWidget>
#include <string>
#include <vector>

namespace Ui
{
class MoreInfo;
}

// The life counters, seven rows of name and value at a time, as they stood when
// the screen opened (read again after a reset). Saves the list to the USB stick.
// With service access a press on a row's name offers to reset its counter: the
// motor, pump and revision rows in service mode, any row in builder mode.
class MoreInfo : public QWidget
{
    Q_OBJECT

public:
    explicit MoreInfo(QWidget *parent = nullptr);
    ~MoreInfo() override;

    void populateList();
    void changeFont();

public slots:
    void on_up_arrow_clicked();
    void on_down_arrow_clicked();
    void on_info_save_clicked();
    void on_close_button_clicked();
    void resetCounter();
    void changeEvent(QEvent *e) override;

private:
    static const int ROWS = 7;

    Ui::MoreInfo *ui;
    int idxList = 0;
    std::vector<std::string> listInfo;
};

#endif // MOREINFO_H
