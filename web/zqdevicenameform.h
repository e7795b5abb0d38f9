#pragma once

class QWidget;
class zqclientbaselabel;

// The form of a device settings window while its pages are not built: the device's name in the middle.
zqclientbaselabel *zqBuildDeviceNameForm(QWidget *window);
