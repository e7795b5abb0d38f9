#include "zqbasecombobox.h"

#include <QLineEdit>

zqbasecombobox::zqbasecombobox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    QLineEdit *edit = lineEdit();
    edit->setReadOnly(true);
    edit->setTextMargins(5, 3, 0, 3);
    setLineEdit(edit);
    connect(edit, &QLineEdit::textChanged, edit, [edit] { edit->home(false); });
}
