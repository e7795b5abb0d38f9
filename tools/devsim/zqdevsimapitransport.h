#pragma once

// Endpoints that show a client's transport as the device saw it: what a request carried, and a binary
// download. They need no login, so that a client can be checked for what it sends unasked.
//
//   /API/Transport/Echo      "data": method, tls, query, headers, body size, body ("data" of a JSON body, else its text)
//   /API/Transport/Download  "application/octet-stream": every byte value 0 to 255, "size" times 256 bytes
void zqdevsimTransportRoutes();
