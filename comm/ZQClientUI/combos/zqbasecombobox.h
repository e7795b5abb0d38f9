#pragma once

#include <QComboBox>

// A plain combo box with the kit's read-only line edit that always shows the beginning of its text.
class zqbasecombobox : public QComboBox
{
    Q_OBJECT
public:
    explicit zqbasecombobox(QWidget *parent = nullptr);
};
