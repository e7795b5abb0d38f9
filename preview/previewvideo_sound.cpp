#include "previewtalkstate.h"

int channelTalkCount = 0;
bool ipSpeakerTalkActive = false;
