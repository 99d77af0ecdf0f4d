#ifndef EMULSIONADVANCEDSETTINGS_H
#define EMULSIONADVANCEDSETTINGS_H

#include <QPixmap>
#include <QWidget>

class ClickableLabel;
class QMovie;
struct _emulsionStep;

namespace Ui
{
class emulsionadvancedsettings;
}

// The emulsion step editor: the eight up and down strokes of the active work
// settings `actual` as a table, and a panel over it with minus and plus for the
// immersion speed, blade speed, pause and pressure of the step touched. Every
// press writes the whole step back into `actual`; nothing is saved here. The
// reload button reads the record again from its file; for a milling record the
// forward button opens the milling advanced settings.
class emulsionadvancedsettings : public QWidget
{
    Q_OBJECT

public:
    explicit emulsionadvancedsettings(QWidget *parent = nullptr);
    ~emulsionadvancedsettings() override;

    // Fills the table from `actual`.
    void setupstepvalue();
    // Panel animations and pressure picture of the step being edited.
    void updateSpeed();
    // A pause in tenths of a second as whole seconds.
    static QString pauseToString(int pause);
    void changeFont();

public slots:
    void settingvalueshow_clicked();
    void settingvaluehide_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_8_clicked();
    void on_pushButton_12_clicked();
    void on_pushButton_11_clicked();
    void on_pushButton_10_clicked();
    void on_pushButton_9_clicked();
    void on_pushButton_13_clicked();
    void on_pushButton_14_clicked();
    void on_pushButton_2_clicked();
    void needLoad();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The six widgets of a table row, step 1..8.
    QList<ClickableLabel *> rowWidgets(int step) const;
    _emulsionStep editedStep() const;
    void writeEditedStep(const _emulsionStep &step);
    // The pressure counter from a step's pressure type and intensity.
    void counterFromStep(const _emulsionStep &step);
    // The pressure counter written into the edited step, with its panel texts.
    void applyCounter();
    void showCounter();
    void showFunction();
    void showHeader();
    void showPanel();

    Ui::emulsionadvancedsettings *ui;
    int editStepString = -1;
    int millingPressionIntensity = 0;
    QMovie *aff_speed_animation = nullptr;
    QMovie *cut_speed_animation = nullptr;
    QPixmap pression_none;
    QPixmap pression_vacum;
    QPixmap pression_inflate;
    QPixmap pression_air_flow;
};

#endif // EMULSIONADVANCEDSETTINGS_H
