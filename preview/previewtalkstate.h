#pragma once

// Channel talks open in all live windows.
extern int channelTalkCount;
// Set while a live window's IP-speaker intercom or broadcast is open.
extern bool ipSpeakerTalkActive;
