#pragma once

#include <QString>

class QGridLayout;
class QWidget;
class zqclientbaselabel;
class zqclienticonpushbtn;

// Pieces the login, registration and reset dialogs share.
namespace zqLoginForms {

constexpr int kPopupSeconds = 6;
constexpr int kButtonMargin = 12;
// Characters a new password field takes; the stored form refuses more bytes anyway.
constexpr int kMaxPasswordLength = 32;

// Page title: 18 px, medium weight, 30 px high.
zqclientbaselabel *titleLabel(int textId, QWidget *parent);
// Explanation under a title in the secondary text colour.
zqclientbaselabel *infoLabel(int textId, QWidget *parent);
// Failure texts of a page.
zqclientbaselabel *statusLabel(QWidget *parent);
// The label of a form row, 150 px wide, with an optional suffix after the text.
zqclientbaselabel *fieldLabel(int textId, QWidget *parent, const QString &suffix = QString());
zqclienticonpushbtn *button(int textId, const QString &objectName, QWidget *parent);
// A label in the first column of a form row and the field, 32 px high unless it has a height, in the second.
void addRow(QGridLayout *grid, int row, zqclientbaselabel *label, QWidget *field);
// The plain message pop-up at the bottom right.
void popup(int textId);

} // namespace zqLoginForms
