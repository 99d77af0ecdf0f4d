#ifndef SELECTRELEASEORTREE_H
#define SELECTRELEASEORTREE_H

#include <QDialog>

namespace Ui
{
class SelectReleaseOrTree;
}

// "CLEANING": the choice between the guided blade release and the shaft
// cleaning, each behind the lid and glass checks. Remote recipe starts are
// refused while the chooser exists.
class SelectReleaseOrTree : public QDialog
{
    Q_OBJECT

public:
    explicit SelectReleaseOrTree(QWidget *parent = nullptr);
    ~SelectReleaseOrTree() override;

    void changeFont();

public slots:
    void release_clicked();
    void cleantree_clicked();
    void on_pushButton_4_clicked();

protected:
    void changeEvent(QEvent *e) override;

private:
    // The lid, then the glass; false (after a message) when either is in the way.
    bool machineReadyToOpen();

    Ui::SelectReleaseOrTree *ui;
    bool remoteStartsBefore;
};

#endif // SELECTRELEASEORTREE_H
