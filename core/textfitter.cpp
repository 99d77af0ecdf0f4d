/*
 * Shrinks a label's font until its text fits, driven by an event filter that calls fit before each
 * label paints. fits measures rich text through a QTextDocument and plain text line by line, and
 * also checks where the ink of the first and last lines lands after vertical alignment. fit keeps
 * the font the label had as its design font and records the fitted font, plus a text-and-size key,
 * in dynamic properties. A repeat paint with the same key does nothing, while a new text or size
 * starts again from the design font. Labels marked as scrolling are left alone.
 */
#include "textfitter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>

namespace
{

// Below this the text is not made smaller: a text this long needs new words.
const int SMALLEST_POINT_SIZE = 6;

// Names of dynamic properties kept on each fitted label: the font to fit from, and the font fit
// last set.
const char *const DESIGN_FONT = "textFitterDesignFont";
const char *const FITTED_FONT = "textFitterFittedFont";
// Text and size the fitted font was found for.
const char *const FITTED_FOR = "textFitterFittedFor";
const char *const SCROLLING = "textFitterScrolling";

bool isRichText(const QLabel *label)
{
    // With AutoText, Qt::mightBeRichText guesses the format from the text.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The lines of a plain text as the label lays them out.
QStringList laidOutLines(const QString &text, const QFont &font, int width, bool wrap)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // Without word wrap each paragraph is one line, however wide.
        if (!wrap) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // WordWrap breaks only between words, so a single word wider than the room stays one line
        // and fits reports it as too wide.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // Blanks left at a break are not measured.
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines << QString();
    }
    return lines;
}

bool richTextFits(const QLabel *label, const QFont &font, const QRect &room)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(label->text());
    if (label->wordWrap())
        doc.setTextWidth(room.width());
    // One pixel of slack each way absorbs rounding in the document's sizes.
    return doc.idealWidth() <= room.width() + 1 && doc.size().height() <= room.height() + 1;
}

} // namespace

TextFitter::TextFitter(QObject *parent) : QObject(parent) {}

TextFitter::~TextFitter() = default;

bool TextFitter::fits(const QLabel *label, const QFont &font)
{
    const QString text = label->text();
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // Empty text or no room counts as fitting, so fit keeps the font.
    if (text.isEmpty() || room.width() <= 0 || room.height() <= 0)
        return true;
    if (isRichText(label))
        return richTextFits(label, font, room);

    const QFontMetrics fm(font);
    const QStringList lines = laidOutLines(text, font, room.width(), label->wordWrap());
    for (const QString &line : lines)
        if (fm.horizontalAdvance(line) > room.width())
            return false;
    // The ink of the first and the last line, placed as the label aligns the text:
    // every row of it inside the label (a row past the edge is not painted).
    const int height = lines.size() * fm.lineSpacing() - fm.leading();
    int top = room.top();
    if (label->alignment() & Qt::AlignBottom)
        top = room.bottom() + 1 - height;
    else if (label->alignment() & Qt::AlignVCenter)
        top = room.top() + (room.height() - height) / 2;
    const int firstBaseline = top + fm.ascent();
    const int lastBaseline = firstBaseline + (lines.size() - 1) * fm.lineSpacing();
    // tightBoundingRect's top is negative above the baseline, so inkTop is where the first line's
    // tallest glyph starts.
    const int inkTop = firstBaseline + fm.tightBoundingRect(lines.first()).top();
    const int inkBottom = lastBaseline + fm.tightBoundingRect(lines.last()).bottom();
    return inkTop >= room.top() && inkBottom <= room.bottom();
}

bool TextFitter::fitsSmaller(const QLabel *label)
{
    QFont font = label->font();
    // Two thirds of the size, rounded up, and never below 6. 12 pt gives 26 / 3 = 8; 13 pt gives
    // 28 / 3 = 9. A pixel-sized font reports pointSize −1, so the loop never runs and the result
    // is false.
    const int smallest = qMax(SMALLEST_POINT_SIZE, (2 * font.pointSize() + 2) / 3);
    for (; font.pointSize() >= smallest; font.setPointSize(font.pointSize() - 1))
        if (fits(label, font))
            return true;
    return false;
}

void TextFitter::setScrolling(QWidget *widget, bool scrolling)
{
    // An invalid QVariant removes the dynamic property.
    widget->setProperty(SCROLLING, scrolling ? QVariant(true) : QVariant());
}

bool TextFitter::isScrolling(const QWidget *widget)
{
    return widget->property(SCROLLING).toBool();
}

void TextFitter::fit(QLabel *label)
{
    if (label->text().isEmpty() || isScrolling(label))
        return;
    const QVariant fitted = label->property(FITTED_FONT);
    // Any font other than the last fitted one was set by the screen, and it becomes the new design
    // font.
    const bool ownFont = fitted.isValid() && fitted.value<QFont>() == label->font();
    // For example "Start|200x40".
    const QString fittedFor = label->text() + QStringLiteral("|%1x%2").arg(label->width()).arg(label->height());
    if (ownFont && label->property(FITTED_FOR).toString() == fittedFor)
        return;
    QFont design = label->font();
    if (ownFont)
        design = label->property(DESIGN_FONT).value<QFont>();
    else
        label->setProperty(DESIGN_FONT, design);

    QFont font = design;
    // Only point-sized fonts shrink, and they stop at 6 pt even if the text still does not fit.
    if (font.pointSize() > 0)
        while (font.pointSize() > SMALLEST_POINT_SIZE && !fits(label, font))
            font.setPointSize(font.pointSize() - 1);
    // Recorded before setFont, so the repaint it triggers finds a matching key and font and
    // returns at once.
    label->setProperty(FITTED_FONT, font);
    label->setProperty(FITTED_FOR, fittedFor);
    if (font != label->font())
        label->setFont(font);
}

bool TextFitter::eventFilter(QObject *watched, QEvent *event)
{
    // Acts before the label paints, then passes the event on unchanged.
    if (event->type() == QEvent::Paint) {
        if (QLabel *label = qobject_cast<QLabel *>(watched))
            fit(label);
    }
    return QObject::eventFilter(watched, event);
}
