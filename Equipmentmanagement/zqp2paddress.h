#pragma once

class QString;

// Tells an IP address or domain from a P2P ID, and which P2P service serves an ID (its connection type).
// The text is trimmed in place. An address writes nothing, so callers start with isAddress true and type 0;
// an ID clears isAddress and writes the type.
void setDeviceLoginType(QString &address, bool &isAddress, int &p2pType);
