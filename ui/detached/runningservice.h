#ifndef RUNNINGSERVICE_H
#define RUNNINGSERVICE_H

#include <QPixmap>
#include <QVector>
#include <QWidget>
#include <cstdint>

class QLabel;
class QTimer;
class Ui_RunningService;

// The service work-cycle screen: follows a job that its opener has already
// queued and started on the controller. The glass is drawn as a stack of thin
// segments and emptied portion by portion; the speeds of the current step, the
// motor temperature and absorption, the stroke direction and the portion counter
// are shown, and STOP is offered. At the end of the cycle the work log line goes
// to the USB stick and the summary opens, or, after an error, the job's record
// is read again from its file; then the screen closes itself.
class RunningService : public QWidget
{
    Q_OBJECT

public:
    // Segments the glass can be drawn with, and the largest glass they draw.
    static constexpr int SEGMENTS = 160;
    static constexpr int MAX_GLASS = 130;

    explicit RunningService(QWidget *parent = nullptr);
    ~RunningService() override;

    // Redraws the glass for a size of 1..130 (80 is the standard glass).
    void setGlassDimension(int value);
    void changeFont();

public slots:
    void workingStateCheck();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void updateSegment();

protected:
    void changeEvent(QEvent *event) override;

private:
    void setupGlassSegment();
    void redrawGlassSegment();
    void redrawGlassSegment(int notMilling);
    void setEnabledSegment(int portions);
    // Places the segments of the portions from `row` down, shown (and disabled
    // when asked); returns the number placed.
    int placePortionRows(int row, bool disable);
    void hideSegments(int from, int to);
    void millingProgress(uint8_t step);
    void endOfMilling();
    void cycleEnd();
    void showEmulsionStep(int index);
    void showFunction();

    // Quantities of the drawing, from the glass size and the portion size; none
    // is ever 0 where it divides.
    int portionSize() const;
    int halfPortion() const;
    int glassPixels() const;
    int pixelsPerPortion() const;
    int linesPerPortion() const;
    int startRow() const;

    Ui_RunningService *ui;
    QTimer *timer = nullptr;
    QTimer *workingTimer = nullptr;
    QVector<QLabel *> portionLabel;
    QVector<QLabel *> icecubelabel;
    QPixmap segmentPicture;
    int glassDimension = 80;
    int portionTerminated = -15;
    bool state = true;
    int updateTimer = 1477;
    int stopDoubleClick = 0;
    // A STOP was sent and the controller's answer is awaited.
    bool stopPending = false;
    bool workingStarted = false;
    uint8_t previousStep = 0;
    bool millingProcedurEnded = false;
    uint8_t actualEmulsionStep = 0;
    uint8_t notMillingStep = 0;
    bool prevMillingOn = false;
};

#endif // RUNNINGSERVICE_H
