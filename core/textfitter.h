#ifndef TEXTFITTER_H
#define TEXTFITTER_H

#include <QFont>
#include <QObject>

class QLabel;
class QWidget;

// Keeps every label's whole text on screen, whatever the language: before a label
// paints, a text that does not fit the label at its font (wider than the label, or
// with a word-wrapped label taller than it) gets the font stepped down a point at a
// time until it fits. The font the screen gave the label stays its design font: a
// later shorter text goes back up to it, and a font the screen sets anew becomes
// the new design font. Installed once on the application object.
class TextFitter : public QObject
{
    Q_OBJECT
public:
    explicit TextFitter(QObject *parent = nullptr);
    ~TextFitter() override;

    // True when the label's text, drawn in `font`, stays inside the label.
    static bool fits(const QLabel *label, const QFont &font);
    // True when the label's text fits it at its font or at a smaller one down to
    // two thirds of its size.
    static bool fitsSmaller(const QLabel *label);
    // Steps the label's font down until its text fits (design font kept).
    static void fit(QLabel *label);
    // A scrolling text runs through its label by design: it keeps its font.
    static void setScrolling(QWidget *widget, bool scrolling);
    static bool isScrolling(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif // TEXTFITTER_H
