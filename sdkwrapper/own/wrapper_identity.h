#pragma once

#include <cstdint>
#include <string>

// Numbers the network library takes for the partner platforms and customer identities named in JSON texts.
namespace wrapper_identity {

// "p2p type": "ip" 0, "id" 1, ..., unknown 0.
int p2p_platform(const std::string &name);
// "oem type": "default" 0, customer names and codes, unknown 0.
int oem_number(const std::string &name);
// The same for a P2P tunnel, whose tables name partly other identities.
int tunnel_p2p_platform(const std::string &name);
int tunnel_oem_number(const std::string &name);
// Customer byte of the P2P server record: 9 for the two identities that use the partner servers, else 0.
uint8_t p2p_customer_byte(const std::string &oemType);

// Protocol flags from "real_protocol" or "protocol" (the first wins), or from "enable_http_check".
// real is set when the text came from "real_protocol".
uint8_t protocol_flags(const std::string &protocolText, bool fromRealProtocol, bool hasProtocolText,
                       bool hasHttpCheck, bool httpCheck, bool &real);

}  // namespace wrapper_identity
