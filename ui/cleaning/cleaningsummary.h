#ifndef CLEANINGSUMMARY_H
#define CLEANINGSUMMARY_H

#include <QWidget>

namespace Ui
{
class CleaningSummary;
}

// The green closing screen of an automatic cleaning programme: "END", "OK" and
// the programme's total time in seconds; HOME closes it.
class CleaningSummary : public QWidget
{
    Q_OBJECT

public:
    CleaningSummary(QWidget *parent, int seconds);
    ~CleaningSummary() override;

    void changeFont();

public slots:
    void homeClicked();
    void changeEvent(QEvent *event) override;

private:
    Ui::CleaningSummary *ui;
    int seconds;
};

#endif // CLEANINGSUMMARY_H
