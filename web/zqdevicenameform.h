#pragma once

class DeviceIteminfo;
class zqclientbaselabel;
class zqclientbasewidget;

// The form of a device settings window while its pages are not built: the theme's background and the
// device's name in the middle.
zqclientbaselabel *zqBuildDeviceNameForm(zqclientbasewidget *window);
// Shows the device's name (nothing for no device) in the label and as the title of the label's window.
void zqShowDeviceName(zqclientbaselabel *label, const DeviceIteminfo *device);
