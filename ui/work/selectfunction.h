#ifndef SELECTFUNCTION_H
#define SELECTFUNCTION_H

#include <QWidget>

class Ui_SelectFunction;
class WorkSettings;

// Asks for whipping or cutting, makes that function's COARSE preset the active
// work settings and opens the whipping and cutting quick start for it.
class SelectFunction : public QWidget
{
    Q_OBJECT

public:
    explicit SelectFunction(QWidget *parent = nullptr);
    ~SelectFunction() override;

    void changeFont();

public slots:
    void cutting_clicked();
    void whipping_clicked();
    void close_cut_whip();
    void on_return_home_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void choose(WorkSettings *preset, int function);
    QWidget *openQuickStart(int function);

    Ui_SelectFunction *ui;
};

#endif // SELECTFUNCTION_H
