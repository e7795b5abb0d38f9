#pragma once

// Channel talks open in all live windows.
extern int channelTalkCount;
// Set while a live window's IP-speaker intercom or broadcast is open.
extern bool ipSpeakerTalkActive;

class DeviceIteminfo;
// Set while a device talk runs; the live page runs one device talk in the process at a time, other pages that
// talk with devices set and clear it too.
extern bool deviceTalkRunning;
// The device whose talk the live page runs, or null.
DeviceIteminfo *deviceTalkDevice();
