/*
 * Makes a label report any mouse press as clicked(); the press is not handed on to QLabel.
 */
#include "clickablelabel.h"

ClickableLabel::ClickableLabel(QWidget *parent, Qt::WindowFlags f) : QLabel(parent, f) {}

ClickableLabel::~ClickableLabel() = default;

void ClickableLabel::mousePressEvent(QMouseEvent *)
{
    emit clicked();
}
