#pragma once

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QJsonDocument;
class QSvgRenderer;
class QTimer;
class QWidget;
class Widget_DialogBase;
class zqclientbaselabel;
class zqclienticonpushbtn;
class zqclientsvgpushbtn;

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

// The operator drags the content's host dialog by any free point of the content with the left button.
void enableDragging(Widget_DialogBase *content);

// The top row of the login windows: the title logo ("m_LoginWay"), a stretch and the close button ("m_pBtnClose").
QHBoxLayout *logoCloseRow(QWidget *parent, zqclientbaselabel **logo, zqclientsvgpushbtn **close);

// Draws the themed cloud-login picture over the whole widget; the renderer is made on the first call.
void paintCloudBackground(QWidget *widget, QSvgRenderer **renderer);

constexpr int kCloudRequestSeconds = 30;
constexpr int kGetCodeText = 2919;
constexpr int kCodeTickMs = 1000;

// The code button of a cloud dialog: text 2919 and enabled at 0 seconds or less, else the seconds left
// ("%1s"), disabled, and the one-second tick started.
void showCodeCountdown(zqclienticonpushbtn *button, QTimer *tick, int seconds);
// The cloud's "retry_after_secs" of an answer body: false when the body is empty or the value is null;
// otherwise *seconds holds it (0 when it is missing or not a number).
bool retryAfterSeconds(const QJsonDocument &body, int *seconds);

} // namespace zqLoginForms
