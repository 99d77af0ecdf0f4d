#ifndef DISPLAYKEYBOARD_H
#define DISPLAYKEYBOARD_H

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class QPushButton;

namespace Ui
{
class DisplayKeyboard;
}

// How the keyboard ended, in keyboardStatus.
constexpr int8_t KEYBOARD_EDITING = 0;
constexpr int8_t KEYBOARD_OK = 1;
constexpr int8_t KEYBOARD_CANCEL = int8_t(0xFF);

// Runs the on-screen keyboard modally over the whole display, starting from
// `initial`, and returns the text confirmed with "OK" (UTF-8); empty after the
// back button. keyboardStatus tells an empty confirmed text from a cancel.
std::string openDisplayKey(QString initial);

// The on-screen keyboard: a text box with a cursor, 26 character keys with a
// lower-case, an upper-case and two symbol layouts, space, cursor keys,
// backspace, caps lock, back and "OK". It talks to its opener only through
// keyboardReturn, keyboardStatus and promptListKeyboard.
class DisplayKeyboard : public QDialog
{
    Q_OBJECT

public:
    explicit DisplayKeyboard(QWidget *parent = nullptr);
    ~DisplayKeyboard() override;

    // Relabels the character keys for the current layout and case.
    void changeKeyboardLayout();
    // Shows the first hint that begins with `text` (ignoring case), or hides the hint.
    void searchPromptList(std::string text);
    void setPromptList(std::vector<std::string> list);
    // The keyboard keeps the fonts of its design.
    void changeFont();
    // Types the label of the character key that sent the click.
    void on_key_char_clicked();

protected:
    void changeEvent(QEvent *e) override;

private slots:
    void on_key_space_clicked();
    void on_key_left_clicked();
    void on_key_right_clicked();
    void on_key_delete_clicked();
    void on_key_second_function_clicked();
    void on_key_delete_2_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();

private:
    Ui::DisplayKeyboard *ui;
    std::vector<QPushButton *> keyVector;
    std::vector<std::vector<std::string>> key;
    std::vector<std::vector<std::string>> keyUpperCase;
    uint8_t secondFunctionIdx = 0;
    bool isUpper = false;
    std::vector<std::string> promptList;
    // The screen-saver hold found when the keyboard opened, given back on close.
};

#endif
