/*
 * On-screen text entry dialog with its modal entry point. openDisplayKey puts the starting text in
 * keyboardReturn, runs a DisplayKeyboard and reads back keyboardReturn and keyboardStatus, which
 * the dialog sets on OK or back. Character keys are relabelled from layout strings, where position
 * n is the label of key_n. The second-function key cycles three layouts, and caps lock switches
 * only the first of them to upper case. Each typed character or backspace runs the hint search
 * against promptList, which is taken from promptListKeyboard when the dialog is built.
 */
#include "displaykeyboard.h"
#include "ui_displaykeyboard.h"

#include "utils.h"
#include "vars.h"

#include <QDebug>
#include <QTextCursor>

namespace
{

// Character n of a layout is the label of key_n and what it types. Keys 0-9 are
// never shown.
const char *const kLowerCase = "1234567890qwertyuiopasdfghjklzxcvbnm";
// The upper-case and symbol layouts fill positions 0-9 with placeholders because those keys stay
// hidden; for example, key_10 reads q, Q, 1 and 1 in the four layouts.
const char *const kUpperCase = "**********QWERTYUIOPASDFGHJKLZXCVBNM";
const char *const kSymbols1 = "**********1234567890<>@_():;.!#=/-+?";
const char *const kSymbols2 = "**********1234567890!\"#$%&/()*[]{}|?";

// Makes one single-character string per position, so a 36-character layout gives 36 labels, one
// for each entry of keyVector.
std::vector<std::string> splitLayout(const char *layout)
{
    std::vector<std::string> keys;
    for (const char *c = layout; *c; ++c)
        keys.emplace_back(1, *c);
    return keys;
}

} // namespace

std::string openDisplayKey(QString initial)
{
    // The constructor copies this text into the box and then clears keyboardReturn, so the text
    // only comes back when OK writes it again.
    keyboardReturn = initial.toStdString();
    keyboardStatus = KEYBOARD_EDITING;
    DisplayKeyboard *keyboard = new DisplayKeyboard(nullptr);
    // Set before exec so the dialog is deleted once it closes, which runs the destructor and gives
    // back its screen-saver hold.
    keyboard->setAttribute(Qt::WA_DeleteOnClose);
    keyboard->exec();
    if (keyboardStatus == KEYBOARD_CANCEL)
        keyboardReturn.clear();
    return keyboardReturn;
}

DisplayKeyboard::DisplayKeyboard(QWidget *parent) : QDialog(parent), ui(new Ui::DisplayKeyboard)
{
    ui->setupUi(this);

    holdScreenSaver();

    // Writes each child's object name and class name to the debug log.
    for (QObject *child : children())
        qDebug().noquote() << child->objectName() << " - " << child->metaObject()->className();

    // The order must match the key numbers, because every layout is indexed by position:
    // keyVector[n] has to be key_n.
    keyVector = {ui->key_0,  ui->key_1,  ui->key_2,  ui->key_3,  ui->key_4,  ui->key_5,  ui->key_6,  ui->key_7,
                 ui->key_8,  ui->key_9,  ui->key_10, ui->key_11, ui->key_12, ui->key_13, ui->key_14, ui->key_15,
                 ui->key_16, ui->key_17, ui->key_18, ui->key_19, ui->key_20, ui->key_21, ui->key_22, ui->key_23,
                 ui->key_24, ui->key_25, ui->key_26, ui->key_27, ui->key_28, ui->key_29, ui->key_30, ui->key_31,
                 ui->key_32, ui->key_33, ui->key_34, ui->key_35};

    key.push_back(splitLayout(kLowerCase));
    key.push_back(splitLayout(kSymbols1));
    key.push_back(splitLayout(kSymbols2));
    keyUpperCase.push_back(splitLayout(kUpperCase));

    // Hiding keys 0-9 leaves key_10 to key_35, the 26 visible character keys.
    for (size_t n = 0; n < 10; ++n)
        keyVector[n]->hide();

    for (size_t n = 0; n < keyVector.size(); ++n) {
        keyVector[n]->setText(QString::fromStdString(key[0][n]));
        connect(keyVector[n], &QPushButton::clicked, this, &DisplayKeyboard::on_key_char_clicked);
        changeColor(keyVector[n]);
    }

    ui->textEdit->insertPlainText(QString::fromStdString(keyboardReturn));
    keyboardReturn.clear();

    ui->prompt->hide();
    // This list is copied once at construction; setPromptList can replace it afterwards.
    promptList = promptListKeyboard;

    for (QWidget *w : std::initializer_list<QWidget *>{ui->key_delete, ui->key_delete_2, ui->key_left, ui->key_right,
                                                       ui->key_second_function, ui->key_space, ui->pushButton_4,
                                                       ui->pushButton_5, ui->prompt, ui->textEdit})
        changeColor(w);

    changeFont();
}

DisplayKeyboard::~DisplayKeyboard()
{
    // Other screens may hold the screen saver off too: only this hold goes.
    releaseScreenSaver();
    delete ui;
}

void DisplayKeyboard::changeKeyboardLayout()
{
    if (keyVector.empty())
        return;
    // keyUpperCase holds only the layout for index 0. isUpper can only be true at index 0, because
    // caps lock checks the index and the second-function key resets isUpper.
    const std::vector<std::string> &layout = isUpper ? keyUpperCase[secondFunctionIdx] : key[secondFunctionIdx];
    for (size_t n = 0; n < keyVector.size(); ++n)
        keyVector[n]->setText(QString::fromStdString(layout[n]));
}

void DisplayKeyboard::searchPromptList(std::string text)
{
    if (promptList.empty() || text.empty()) {
        ui->prompt->hide();
        return;
    }
    const QString typed = QString::fromStdString(text);
    // The first entry in list order wins. For example, "ro" typed with the list {"Rome", "rose"}
    // shows "Rome".
    for (const std::string &entry : promptList) {
        const QString candidate = QString::fromStdString(entry);
        if (candidate.startsWith(typed, Qt::CaseInsensitive)) {
            ui->prompt->setText(candidate);
            ui->prompt->show();
            return;
        }
    }
    ui->prompt->hide();
}

void DisplayKeyboard::setPromptList(std::vector<std::string> list)
{
    promptList = list;
}

void DisplayKeyboard::changeFont() {}

void DisplayKeyboard::on_key_char_clicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    ui->textEdit->insertPlainText(button->text());
    // The whole box text is matched, not just the word at the cursor.
    searchPromptList(ui->textEdit->toPlainText().toStdString());
}

void DisplayKeyboard::on_key_space_clicked()
{
    ui->textEdit->insertPlainText(QStringLiteral(" "));
}

void DisplayKeyboard::on_key_left_clicked()
{
    ui->textEdit->moveCursor(QTextCursor::Left);
}

void DisplayKeyboard::on_key_right_clicked()
{
    ui->textEdit->moveCursor(QTextCursor::Right);
}

void DisplayKeyboard::on_key_delete_clicked()
{
    QTextCursor cursor = ui->textEdit->textCursor();
    // With the cursor at the start of the box, nothing is deleted; the hint is still refreshed
    // afterwards.
    cursor.deletePreviousChar();
    ui->textEdit->setTextCursor(cursor);
    searchPromptList(ui->textEdit->toPlainText().toStdString());
}

void DisplayKeyboard::on_key_second_function_clicked()
{
    // The index cycles 0 (lower case), 1 (symbols), 2 (more symbols) and back to 0 once it reaches
    // key.size(), which is 3. Clearing isUpper keeps changeKeyboardLayout from reading
    // keyUpperCase at index 1 or 2, where there is no entry.
    isUpper = false;
    secondFunctionIdx = uint8_t(secondFunctionIdx + 1);
    if (secondFunctionIdx >= key.size())
        secondFunctionIdx = 0;
    changeKeyboardLayout();
}

void DisplayKeyboard::on_key_delete_2_clicked()
{
    // Caps lock only acts in layout 0, because keyUpperCase has one entry; in a symbol layout the
    // press is ignored.
    if (secondFunctionIdx < keyUpperCase.size()) {
        isUpper = !isUpper;
        changeKeyboardLayout();
    }
}

void DisplayKeyboard::on_pushButton_4_clicked()
{
    // The status is written before close so that openDisplayKey can read it once exec returns.
    keyboardStatus = KEYBOARD_CANCEL;
    close();
}

void DisplayKeyboard::on_pushButton_5_clicked()
{
    keyboardStatus = KEYBOARD_OK;
    // The text is copied before close, while the widgets still exist.
    keyboardReturn = ui->textEdit->toPlainText().toStdString();
    close();
}

void DisplayKeyboard::changeEvent(QEvent *e)
{
    // On a language change only changeFont runs; there is no retranslation, so the key labels stay
    // as set from the layout strings.
    if (e->type() == QEvent::LanguageChange) {
        qDebug().noquote() << "  <<< DisplayKeyboard CHANGE EVENT >>> ";
        qDebug().noquote() << "  sono qua ma non posso cambiare lingua alla tastiera!!!! ";
        qDebug().noquote() << "  non vado a fare retranslate!!!! ";
        changeFont();
        qDebug().noquote() << " !! retranslate non eseguita della DisplayKeyboard !!! ";
    }
    QDialog::changeEvent(e);
}
