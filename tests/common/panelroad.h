#ifndef PANELROAD_H
#define PANELROAD_H

// The fixture of the end-to-end tests: the program binary beside controller-sim
// under a fresh target root for each test function, on an X server (Xvfb) that
// the program and the test share. A test seeds the root, calls startPanel(),
// then touches the screen where the forms put the buttons and looks at what the
// program shows and leaves behind. A failed test leaves its last screen and the
// program's output.

#include "panelprocess.h"
#include "simprocess.h"
#include "testroot.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class PanelRoad : public QObject
{
    Q_OBJECT
public:
    // `name` prefixes the screenshots ("mainroad-home.png").
    explicit PanelRoad(const QString &name);
    ~PanelRoad() override;

    // main() of an end-to-end test: starts the X server, then runs the test.
    static int exec(int argc, char *argv[], const std::function<QObject *()> &makeTest);

private slots:
    void initTestCase();
    void init();
    void cleanup();

protected:
    // Starts the simulator (with simArgs) and the program, and waits until the
    // program polls the controller, the splash has gone and the home window
    // stands still; `home` is then its picture.
    void startPanel(const QStringList &simArgs = QStringList());
    // A touch at the middle of a widget of a form; whatever it opens or changes
    // is drawn before the next one.
    void touch(const char *form, const char *widget);
    // The screen's top left shows this picture (pixels differing at most by
    // `tolerance`, a share of the picture).
    static bool shows(const QImage &look, double tolerance = 0.01);
    // A widget drawn by the program's own code, as the screen would show it.
    static QImage lookOf(QWidget &w);
    // testOutputDir()/<name>-<what>.png
    void saveScreen(const QString &what);
    // The X display the program is shown on.
    static QString display();

    std::unique_ptr<TestRoot> root;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<PanelProcess> panel;
    QImage home;

private:
    QString name;
};

#endif // PANELROAD_H
