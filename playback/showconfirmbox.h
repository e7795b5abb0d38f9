#pragma once

class QString;
class QWidget;

// The shared question before a window leaves one viewing mode for another: the mode being left and the mode
// being entered, both already translated. True only for the user's yes; a refusal or a closed dialog is no.
bool showConfirmBox(QWidget *parent, const QString &leaving, const QString &entering);
